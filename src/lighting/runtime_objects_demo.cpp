/*
 * Polls the mouse at each update and, on a press, clones the template, then resizes and spins the
 * clone.
 */
#include "lighting/runtime_objects_demo.h"

#include "platform/input/input.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/scene/log.h"
#include "platform/scene/runtime.h"
#include "platform/scene/transform.h"
#include "platform/services/random.h"

namespace glint {

void RuntimeObjectsDemo::OnUpdate() {
    if (!Input::GetMouseButtonDown(kMouseLeft)) return;
    GameObject* prefab = ObjectPrefab.get();
    if (!prefab) {
        // The flag limits this to one log entry per component, however often the button is
        // pressed.
        if (!_reportedNoPrefab) Log::Error("ObjectPrefab is not set; nothing is dropped", DescribeComponent(this));
        _reportedNoPrefab = true;
        return;
    }
    int column = Random::Range(-7, 7);
    GameObject* go = runtime().Instantiate(prefab, Vec3{static_cast<float>(column), 6.5f, 0},
                                           prefab->transform()->localRotation());
    if (!go) return;
    float s = Random::Range(0.4f, 0.8f);
    // This replaces the scale copied from the template; one factor on all three axes keeps the
    // shape undistorted.
    go->transform()->setLocalScale({s, s, s});
    int spin = Random::Range(-180, 180);
    if (auto* rb = go->GetComponent<Rigidbody2D>()) rb->setAngularVelocity(static_cast<float>(spin));
    else Log::Error("the dropped object has no Rigidbody2D to spin", DescribeComponent(this));
}

}  // namespace glint
