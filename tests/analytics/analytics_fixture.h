#pragma once
// Analytics tests run every platform module headless through the level loader, with a memory
// preferences store, a memory analytics sink and a scripted finger. The camera sees 9 x 16
// world units around the origin.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "analytics/module.h"
#include "core/launcher_behavior.h"
#include "level/collectible_behavior.h"
#include "level/end_behavior.h"
#include "level/scene_loader.h"
#include "platform/setup/platform_setup.h"
#include "platform/input/input_system.h"
#include "platform/input/scripted_input.h"
#include "platform/render/screen.h"
#include "platform/scene/log.h"
#include "platform/scene/runtime.h"
#include "platform/scene/time.h"
#include "platform/services/analytics_service.h"
#include "platform/services/preferences.h"
#include "support/temp_project.h"
#include "support/scene_queries.h"

namespace glint::test {

// "Projectile White" is layer 8.
inline constexpr const char* kAnalyticsProject =
    R"("layers": ["Default", null, null, null, null, null, null, null, "Projectile White"],)"
    R"( "tags": ["MainCamera"], "physics": {"gravity": [0, 0], "fixedDeltaTime": 0.0166667})";

inline constexpr const char* kCamera = R"(
  {"id": "camera", "name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
   "components": [{"type": "Camera", "orthographicSize": 8}]},
  {"id": "events", "name": "EventSystem", "components": [{"type": "EventSystem"}]})";

// The launcher at (0, -5) with its guide and projectile; `analytics` adds components to it.
inline std::string Launcher(const std::string& extraComponents = R"(, {"type": "LauncherAnalytics"})") {
    return R"(
  {"id": "launcher", "name": "Launcher", "position": [0, -5],
   "components": [{"type": "SnapTransform2D"}, {"type": "AudioSource"},
                  {"type": "LauncherBehavior", "guide": "guide", "projectile": "ball"})" +
           extraComponents + R"(],
   "children": [{"id": "guide", "name": "Guide"}]},
  {"id": "ball", "name": "Ball", "position": [0, -5],
   "components": [{"type": "Rigidbody2D", "gravityScale": 0}, {"type": "CircleCollider2D", "radius": 0.25},
                  {"type": "SpriteRenderer", "sprite": "circle", "size": [0.5, 0.5]}, {"type": "BulletBehavior"}]})";
}

// Scenes 0..level, of which only `level` has content: the camera plus `objects`.
inline std::vector<std::string> LevelScenes(int level, const std::string& objects) {
    std::vector<std::string> scenes(static_cast<size_t>(level), R"({"objects": []})");
    scenes.push_back(std::string(R"({"objects": [)") + kCamera + (objects.empty() ? "" : ",\n") + objects + "]}");
    return scenes;
}

class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::Set(720, 1280);
        RegisterAnalyticsModule();
        ResetProcessState();
        Preferences::Use(&prefs);
        Analytics::UseSink(&sink);
    }
    void TearDown() override {
        Analytics::UseSink(nullptr);
        Preferences::Use(nullptr);
        ResetProcessState();
        Time::timeScale = 1;
    }

    // Writes the scenes, installs the platform with them and loads `start` (its first frame not
    // yet run; that frame is the script's frame 1).
    void Open(const std::vector<std::string>& scenes, int start) {
        project.WriteScenes(scenes, kAnalyticsProject);
        platform = InstallPlatform(rt, PlatformOptions{project.root(), RenderOptions::Headless()});
        ASSERT_NE(platform.data, nullptr);
        platform.input->SetSource(script);
        rt.scenes().Load(start);
        ASSERT_EQ(rt.scenes().activeIndex(), start) << Errors();
    }
    void Step(int frames = 1) { rt.RunFrames(frames, 1 / 60.0f); }

    // Also finds inactive objects.
    GameObject* Object(const std::string& name) const { return FindObject(rt, name); }

    std::vector<AnalyticsEvent> Events(const std::string& name) const {
        std::vector<AnalyticsEvent> out;
        for (auto& e : sink.events)
            if (e.name == name) out.push_back(e);
        return out;
    }
    // A parameter's value as a string; "<absent>" or "<not a string>" otherwise.
    static std::string Text(const AnalyticsEvent& e, const std::string& key) {
        for (auto& [k, v] : e.params)
            if (k == key) return std::holds_alternative<std::string>(v) ? std::get<std::string>(v) : "<not a string>";
        return "<absent>";
    }
    static std::vector<std::string> Keys(const AnalyticsEvent& e) {
        std::vector<std::string> keys;
        for (auto& p : e.params) keys.push_back(p.first);
        return keys;
    }

    std::string Errors() const { return ErrorLines(log); }

    MemoryPreferencesStore prefs;
    MemoryAnalyticsSink sink;
    LogCapture log;
    TempProject project;
    Runtime rt;
    Platform platform;
    std::shared_ptr<ScriptedInput> script = std::make_shared<ScriptedInput>();

private:
    // The launch and level-complete lists, the bonus counters and the pending load are
    // process-wide; each test starts clean.
    static void ResetProcessState() {
        SceneLoader::ForgetLoadState();
        LauncherBehavior::launchedListeners.Clear();
        EndBehavior::levelCompleteListeners.Clear();
        CollectibleBehavior::ResetCounts();
    }
};

}  // namespace glint::test
