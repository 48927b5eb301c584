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

namespace glint {

namespace {
template <class T>
TypeBuilder<T>& SelectableSettings(TypeBuilder<T>& b) {
    return b.setting("interactable", &T::interactable)
        .setting("targetGraphic", &T::targetGraphic)
        .setting("normalColor", &T::normalColor)
        .setting("pressedColor", &T::pressedColor)
        .setting("disabledColor", &T::disabledColor);
}
}  // namespace

void RegisterUIModule() {
    auto& reg = ComponentRegistry::Global();
    if (reg.Has<Canvas>()) return;

    reg.Add<Canvas>("Canvas")
        .setting("referenceResolution", &Canvas::referenceResolution)
        .setting("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .setting("sortingOrder", &Canvas::sortingOrder);
    reg.Add<UIRect>("UIRect")
        .setting("anchorMin", &UIRect::anchorMin)
        .setting("anchorMax", &UIRect::anchorMax)
        .setting("pivot", &UIRect::pivot)
        .setting("anchoredPosition", &UIRect::anchoredPosition)
        .setting("sizeDelta", &UIRect::sizeDelta);
    reg.Add<Image>("Image")
        .setting("sprite", &Image::sprite)
        .setting("imageType", &Image::type)
        .setting("color", &Image::color)
        .setting("raycastTarget", &Image::raycastTarget);
    reg.Add<Text>("Text")
        .setting("text", &Text::text)
        .setting("fontSize", &Text::fontSize)
        .setting("alignment", &Text::alignment)
        .setting("color", &Text::color)
        .setting("raycastTarget", &Text::raycastTarget);
    auto button = reg.Add<Button>("Button");
    SelectableSettings(button).setting("onClick", &Button::onClick);
    auto toggle = reg.Add<Toggle>("Toggle");
    SelectableSettings(toggle)
        .setting("isOn", &Toggle::isOn)
        .setting("graphic", &Toggle::graphic)
        .setting("onValueChanged", &Toggle::onValueChanged);
    reg.Add<CanvasGroup>("CanvasGroup")
        .setting("alpha", &CanvasGroup::alpha)
        .setting("interactable", &CanvasGroup::interactable)
        .setting("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .setting("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
    reg.Add<PointerEvents>("PointerEvents")
        .setting("onPointerDown", &PointerEvents::onPointerDown)
        .setting("onPointerUp", &PointerEvents::onPointerUp)
        .setting("onClick", &PointerEvents::onClick);
    reg.Add<EventSystem>("EventSystem");
    reg.Add<Physics2DRaycaster>("Physics2DRaycaster").setting("eventMask", &Physics2DRaycaster::eventMask);

    ScriptedInput::SetPathResolver([](const std::string& path, Vec2& point, std::string& error) {
        Runtime* rt = Runtime::CurrentOrNull();
        UiSystem* ui = rt ? rt->GetSystem<UiSystem>() : nullptr;
        if (!ui) return error = "the UI is not installed in this runtime", false;
        return ui->ResolvePath(path, point, error);
    });
}

}  // namespace glint
