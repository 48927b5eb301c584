#pragma once
// A runtime with input and UI installed, a scripted timeline, a canvas at the reference
// resolution (so layout units are screen pixels) and an event system; widgets are built in code.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/input/input_system.h"
#include "platform/input/scripted_input.h"
#include "platform/render/screen.h"
#include "platform/scene/registry.h"
#include "platform/scene/runtime.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/module.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"

namespace glint::test {

// The far end of a binding: records what reached it and what the UI looked like at its update.
class UiProbe : public Component {
public:
    int goes = 0;
    std::vector<int> states;
    std::vector<bool> toggles;
    std::vector<std::string> updates;  // per frame: selected object's name ("-" none)
    void Go() { ++goes; }
    void SwitchStateTo(int s) { states.push_back(s); }
    void OnToggle(bool v) { toggles.push_back(v); }
    void OnUpdate() override {
        GameObject* sel = EventSystem::current()->currentSelectedGameObject();
        updates.push_back(sel ? sel->name() : "-");
    }
};

inline void RegisterProbe() {
    ComponentRegistry::Global()
        .Add<UiProbe>("UiProbe")
        .operation("Go", &UiProbe::Go)
        .operation("SwitchStateTo", &UiProbe::SwitchStateTo)
        .operation("OnToggle", &UiProbe::OnToggle);
}

class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::Set(720, 1280);
        RegisterUIModule();
        RegisterProbe();
        InstallInput(rt)->SetSource(script);
        ui = InstallUI(rt);
        canvas = rt.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        events = rt.CreateObject("EventSystem")->AddComponent<EventSystem>();
        probe = rt.CreateObject("Probe")->AddComponent<UiProbe>();
    }

    // An image at screen rect (x, y, w, h) under `parent` (the canvas by default).
    GameObject* Box(const std::string& name, Rect r, GameObject* parent = nullptr) {
        GameObject* go = rt.CreateObject(name, (parent ? parent : canvas)->transform());
        auto* rect = go->AddComponent<UIRect>();
        rect->anchorMin = rect->anchorMax = rect->pivot = {0, 0};
        rect->anchoredPosition = {r.x, r.y};
        rect->sizeDelta = {r.width, r.height};
        go->AddComponent<Image>();
        return go;
    }
    Button* MakeButton(const std::string& name, Rect r, GameObject* parent = nullptr) {
        return Box(name, r, parent)->AddComponent<Button>();
    }
    void Frames(int n) { rt.RunFrames(n); }

    Runtime rt;
    std::shared_ptr<ScriptedInput> script = std::make_shared<ScriptedInput>();
    UiSystem* ui = nullptr;
    GameObject* canvas = nullptr;
    EventSystem* events = nullptr;
    UiProbe* probe = nullptr;
};

}  // namespace glint::test
