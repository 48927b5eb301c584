/*
 * Applies the pointer's visibility each frame, then projects the mouse position through the camera
 * and places the object there at z 0.
 */
#include "lighting/cursor_light.h"

#include "platform/input/input.h"
#include "platform/scene/log.h"
#include "platform/scene/transform.h"

namespace glint {

void CursorLight::OnUpdate() {
    if (Input::GetKeyDown(Key::Escape)) _visible = !_visible;
    Cursor::visible = _visible;
    Camera* cam = MainCamera.get();
    if (!cam) {
        if (!_reportedNoCamera) Log::Error("MainCamera is not set; the light stays where it is", DescribeComponent(this));
        // Keeps a missing camera from being logged again every frame.
        _reportedNoCamera = true;
        return;
    }
    Vec2 mouse = Input::mousePosition();
    Vec3 world = cam->ScreenToWorldPoint({mouse.x, mouse.y, 0});
    transform()->setPosition({world.x, world.y, 0});
}

// The flag is static, so a pointer hidden here would otherwise stay hidden once OnUpdate stops
// running.
void CursorLight::OnDisable() { Cursor::visible = true; }

}  // namespace glint
