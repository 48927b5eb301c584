#pragma once
// The shared fixture for tests that play scenes: a temporary project, every platform module
// installed headless with a scripted finger, frames stepped by hand and the log captured.
// Folders derive their own fixture from it to add their stage, screen and registrations.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/input/input_system.h"
#include "platform/input/scripted_input.h"
#include "platform/scene/log.h"
#include "platform/scene/runtime.h"
#include "platform/setup/platform_setup.h"
#include "support/scene_queries.h"
#include "support/temp_project.h"

namespace glint::test {

class SceneFixture : public ::testing::Test {
protected:
    // Writes the scenes (and `projectExtra` into the project file), installs the platform with
    // them and loads `start`; the first frame stepped afterwards is the script's frame 1.
    void OpenProject(const std::vector<std::string>& scenes, const std::string& projectExtra = "", int start = 0,
                     bool editMode = false) {
        project.WriteScenes(scenes, projectExtra);
        platform = InstallPlatform(rt, PlatformOptions{project.root(), RenderOptions::Headless()});
        ASSERT_NE(platform.data, nullptr);
        platform.input->SetSource(script);
        rt.editMode = editMode;
        LoadScene(start);
    }
    // Another scene of the same project, as the game loads the next level.
    void LoadScene(int index) {
        rt.scenes().Load(index);
        ASSERT_EQ(rt.scenes().activeIndex(), index) << Errors();
    }
    void Step(int frames = 1, float dt = 1 / 60.0f) { rt.RunFrames(frames, dt); }

    // Also finds inactive objects.
    GameObject* Object(const std::string& name) const { return FindObject(rt, name); }
    template <class T>
    T* Get(const std::string& objectName) const {
        return FindComponent<T>(rt, objectName);
    }
    // Every error logged so far, one a line with where it came from; "" when there was none.
    std::string Errors() const {
        std::string all;
        for (auto& l : log.lines())
            if (l.level == LogLevel::Error) all += l.message + " [" + l.context + "]\n";
        return all;
    }
    int Warnings(const std::string& text) const {
        int n = 0;
        for (auto& l : log.lines()) n += l.level == LogLevel::Warning && l.message == text;
        return n;
    }

    LogCapture log;
    TempProject project;
    Runtime rt;
    Platform platform;
    std::shared_ptr<ScriptedInput> script = std::make_shared<ScriptedInput>();
};

}  // namespace glint::test
