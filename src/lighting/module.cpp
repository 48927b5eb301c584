#include "lighting/module.h"

#include "lighting/cursor_light.h"
#include "lighting/demo_scene_controller.h"
#include "lighting/light2d.h"
#include "lighting/light_camera_renderer.h"
#include "lighting/runtime_object.h"
#include "lighting/runtime_objects_demo.h"
#include "lighting/update_light2d_on_enable_disable.h"
#include "platform/physics/module.h"
#include "platform/render/module.h"
#include "platform/render/render_texture.h"
#include "platform/scene/registry.h"
#include "platform/ui/module.h"
#include "platform/scene/setting_codec.h"

namespace glint {

void RegisterLightingModule() {
    // A light adds a MeshFilter and MeshRenderer and casts against colliders; the demo uses the UI.
    RegisterPhysicsModule();
    RegisterRenderModule();
    RegisterUIModule();
    auto& reg = ComponentRegistry::Global();
    if (reg.Has<Light2D>()) return;

    // Lights and the compositing camera also run in the level editor.
    reg.Register<Light2D,
                 LightCameraRenderer,
                 UpdateLight2DOnEnableDisable,
                 CursorLight>();

    reg.Register<DemoSceneController,
                 RuntimeObjectsDemo,
                 RuntimeObject>();
}

}  // namespace glint
