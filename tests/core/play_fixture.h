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
#include "support/temp_project.h"
#include "support/scene_queries.h"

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

class PlayFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::Set(1024, 1024);
        RegisterCoreModule();
        RegisterLevelModule();
        SceneLoader::ResetForTests();
        LauncherBehavior::launchedListeners.Clear();
    }
    void TearDown() override {
        SceneLoader::ResetForTests();
        LauncherBehavior::launchedListeners.Clear();
        Time::timeScale = 1;
        Screen::Set(720, 1280);
    }

    // Writes the scenes, installs the platform with them and loads scene 0; its first frame is
    // the script's frame 1.
    void Open(const std::vector<std::string>& scenes) {
        project.WriteScenes(scenes, kPlayProject);
        platform = InstallPlatform(rt, PlatformOptions{project.root(), RenderOptions::Headless()});
        ASSERT_NE(platform.data, nullptr);
        platform.input->SetSource(script);
        rt.scenes().Load(0);
        ASSERT_EQ(rt.scenes().activeIndex(), 0) << (log.lines().empty() ? "" : log.lines().back().message);
    }
    void Step(int frames = 1) { rt.RunFrames(frames, 1 / 60.0f); }

    // Also finds inactive objects.
    GameObject* Object(const std::string& name) const { return FindObject(rt, name); }
    template <class T>
    T* Get(const std::string& objectName) const {
        return FindComponent<T>(rt, objectName);
    }
    std::string Errors() const { return ErrorLines(log); }

    LogCapture log;
    TempProject project;
    Runtime rt;
    Platform platform;
    std::shared_ptr<ScriptedInput> script = std::make_shared<ScriptedInput>();
};

}  // namespace glint::test
