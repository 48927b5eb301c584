/*
 * Makes the UI component types known to the global registry and gives scripted input a way to turn
 * an object path into a screen point. Both are process-wide, while the UiSystem that resolves a
 * path belongs to a runtime.
 */
#include "platform/ui/module.h"

#include "platform/input/scripted_input.h"
#include "platform/render/sprite.h"
#include "platform/scene/registry.h"
#include "platform/scene/runtime.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/physics2d_raycaster.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"
#include "platform/scene/setting_codec.h"

namespace glint {

void RegisterUIModule() {
    auto& reg = ComponentRegistry::Global();
    // Canvas stands for the whole set: once it is registered, a repeated call changes nothing.
    if (reg.Has<Canvas>()) return;

    reg.Register<Canvas,
                 UIRect,
                 Image,
                 Text,
                 Button,
                 Toggle,
                 CanvasGroup,
                 PointerEvents,
                 EventSystem,
                 Physics2DRaycaster>();

    // The runtime is looked up at each call, not captured, so the resolver follows whichever
    // runtime is current.
    ScriptedInput::SetPathResolver([](const std::string& path, Vec2& point, std::string& error) {
        Runtime* rt = Runtime::CurrentOrNull();
        UiSystem* ui = rt ? rt->GetSystem<UiSystem>() : nullptr;
        if (!ui) return error = "the UI is not installed in this runtime", false;
        return ui->ResolvePath(path, point, error);
    });
}

}  // namespace glint
