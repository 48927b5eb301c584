/*
 * Hands the object to Light2D as a shadow caster on creation, then destroys it once its height
 * drops below -10.
 */
#include "lighting/runtime_object.h"

#include "lighting/light2d.h"
#include "platform/scene/runtime.h"
#include "platform/scene/transform.h"

namespace glint {

void RuntimeObject::OnCreate() { Light2D::RegisterCollider(gameObject()); }

void RuntimeObject::OnUpdate() {
    if (transform()->position().y < -10) runtime().Destroy(gameObject());
}

}  // namespace glint
