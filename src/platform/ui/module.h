#pragma once
// The on-screen UI: Canvas, UIRect, Image, Text, Button, Toggle, CanvasGroup, PointerEvents,
// EventSystem and Physics2DRaycaster, with their level-data settings; bindings read as
// {"target", "component", "method", "arg" | "dynamic"} (binding.h). Also lets scripted input tap
// UI objects by path. Per-runtime state: InstallUI(rt) (ui_system.h), after InstallInput.
namespace glint {
void RegisterUIModule();
}
