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

namespace glint {

void RegisterLightingModule() {
    // A light adds a MeshFilter and MeshRenderer and casts against colliders; the demo uses the UI.
    RegisterPhysicsModule();
    RegisterRenderModule();
    RegisterUIModule();
    auto& reg = ComponentRegistry::Global();
    if (reg.Has<Light2D>()) return;

    // Lights and the compositing camera also run in the level editor.
    reg.Add<Light2D>("Light2D")
        .editMode()
        .setting("Range", &Light2D::Range)
        .setting("LightColor", &Light2D::LightColor)
        .setting("Intensity", &Light2D::Intensity)
        .setting("Angle", &Light2D::Angle)
        .setting("ShadowMask", &Light2D::ShadowMask)
        .setting("SortingLayer", &Light2D::SortingLayer)
        .setting("OrderInLayer", &Light2D::OrderInLayer)
        .setting("MaxVertCount", &Light2D::MaxVertCount)
        .operation("Refresh", &Light2D::Refresh);
    reg.Add<LightCameraRenderer>("LightCameraRenderer")
        .editMode()
        .setting("Material", &LightCameraRenderer::Material)
        .setting("_texture", &LightCameraRenderer::_texture);
    reg.Add<UpdateLight2DOnEnableDisable>("UpdateLight2DOnEnableDisable");
    reg.Add<CursorLight>("CursorLight").setting("MainCamera", &CursorLight::MainCamera);

    reg.Add<DemoSceneController>("DemoSceneController").operation("ChangeScenes", &DemoSceneController::ChangeScenes);
    reg.Add<RuntimeObjectsDemo>("RuntimeObjectsDemo").setting("ObjectPrefab", &RuntimeObjectsDemo::ObjectPrefab);
    reg.Add<RuntimeObject>("RuntimeObject");
}

}  // namespace glint
