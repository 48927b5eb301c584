#pragma once
// Play-core tests run every platform module headless through the level loader on a small
// project, with a scripted finger. The screen is 1024 x 1024 and the camera sees -8..8 in x and
// y, 64 pixels per unit: powers of two, so world points survive the trip through the screen
// exactly and "exactly 2 units away" means exactly that.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/launcher_behavior.h"
#include "core/module.h"
#include "level/module.h"
#include "level/scene_loader.h"
#include "platform/setup/platform_setup.h"
#include "platform/input/input_system.h"
#include "platform/input/scripted_input.h"
#include "platform/render/screen.h"
#include "platform/scene/log.h"
#include "platform/scene/runtime.h"
#include "platform/scene/time.h"
#include "support/scene_fixture.h"

namespace glint::test {

// "Projectile White" is layer 8.
inline constexpr const char* kPlayProject =
    R"("layers": ["Default", null, null, null, null, null, null, null, "Projectile White"],)"
    R"( "tags": ["MainCamera"], "physics": {"gravity": [0, 0]})";

// The objects every play scene starts with: camera, event system and a canvas holding a
// 100 x 100 pixel button in the bottom-left corner (world -8..-6.44 in x and y).
inline constexpr const char* kPlayStage = R"(
  {"id": "camera", "name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
   "components": [{"type": "Camera", "orthographicSize": 8}]},
  {"id": "events", "name": "EventSystem", "components": [{"type": "EventSystem"}]},
  {"id": "canvas", "name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [1024, 1024]}], "children": [
    {"id": "button", "name": "Button", "components": [
      {"type": "UIRect", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [100, 100]},
      {"type": "Image"}, {"type": "Button"}]}]})";
inline constexpr Vec2 kOnButton{-7.5f, -7.5f};

// A scene of the stage plus `objects` (a JSON list body, without brackets).
inline std::string PlayScene(const std::string& objects) {
    return std::string(R"({"objects": [)") + kPlayStage + (objects.empty() ? "" : ",\n") + objects + "]}";
}

class PlayFixture : public SceneFixture {
protected:
    void SetUp() override {
        Screen::Set(1024, 1024);
        RegisterCoreModule();
        RegisterLevelModule();
        SceneLoader::ForgetLoadState();
        LauncherBehavior::launchedListeners.Clear();
    }
    void TearDown() override {
        SceneLoader::ForgetLoadState();
        LauncherBehavior::launchedListeners.Clear();
        Time::timeScale = 1;
        Screen::Set(720, 1280);
    }

    // Writes the scenes and loads scene 0; its first frame is the script's frame 1.
    void Open(const std::vector<std::string>& scenes) { OpenProject(scenes, kPlayProject); }
};

}  // namespace glint::test
