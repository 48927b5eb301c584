#pragma once
// 2D lighting: Light2D, LightCameraRenderer, UpdateLight2DOnEnableDisable, CursorLight and the
// demo components (DemoSceneController, RuntimeObjectsDemo, RuntimeObject).
namespace glint {

void RegisterLightingModule();

}  // namespace glint
