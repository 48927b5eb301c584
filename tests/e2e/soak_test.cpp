// A long session the way a player plays: shots lost and reloaded, levels won and retried, the
// level select opened and used. After every reload the runtime is back to the same size: no
// object, routine or subscription is left over from an earlier round.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/session.h"
#include "core/launcher_behavior.h"
#include "level/end_behavior.h"
#include "platform/data/level_data.h"
#include "platform/input/input_system.h"
#include "platform/input/scripted_input.h"
#include "platform/scene/log.h"
#include "platform/scene/scene_manager.h"

using namespace glint;
namespace fs = std::filesystem;

namespace {

struct Census {
    int objects, routines, unloadListeners, launchListeners, completeListeners;
    bool operator==(const Census&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Census& c) {
    return os << "{objects " << c.objects << ", routines " << c.routines << ", unload " << c.unloadListeners
              << ", launch " << c.launchListeners << ", complete " << c.completeListeners << "}";
}

// The press of the level's shipped solution: the last "down" event of its timeline.
bool SolutionPress(nlohmann::json& press) {
    std::vector<LoadError> errors;
    nlohmann::json j;
    if (!ReadJsonFile((fs::path(GLINT_ASSETS_DIR) / "solutions" / "001.json").string(), j, errors)) return false;
    for (auto& e : j["events"])
        if (e["type"] == "down") press = e;
    return !press.is_null();
}

TEST(Soak, TwentyThousandFramesOfPlayLeaveNothingBehind) {
    nlohmann::json press;
    ASSERT_TRUE(SolutionPress(press)) << "level 1 needs a shipped solution";
    SessionOptions so;
    so.assets = GLINT_ASSETS_DIR;
    // Level 1 already completed: its shots are not reported, so the first rounds subscribe the
    // same listeners as the later ones.
    so.initialPrefs = {{"HIGHEST_LEVEL_COMPLETED", 1}, {"LEVEL_001_COMPLETE", 1}};
    Session session(so);
    ASSERT_TRUE(session.ok());
    auto script = std::make_shared<ScriptedInput>();
    session.platform().input->SetSource(script);
    LogCapture log;
    ASSERT_TRUE(session.Start(1));
    Runtime& rt = session.runtime();

    int loads = rt.scenes().loadCount(), round = 0, sinceLoad = 0;
    std::vector<Census> censuses;
    Vec3 launcher;
    for (int frame = 0; frame < 20000; ++frame) {
        session.Frame();
        if (rt.scenes().loadCount() != loads) {
            loads = rt.scenes().loadCount();
            sinceLoad = 0;
            ++round;
        }
        if (++sinceLoad != 30) continue;
        censuses.push_back({rt.liveObjectCount(), rt.liveRoutineCount(), SceneManager::beforeLoad.size(),
                            LauncherBehavior::launchedListeners.size(), EndBehavior::levelCompleteListeners.size()});
        auto* l = rt.FindFirst<LauncherBehavior>();
        ASSERT_NE(l, nullptr) << "round " << round;
        launcher = l->transform()->position();
        int at = script->frame() + 5;
        switch (round % 3) {
            case 0:  // straight down out of the view: lost, faded, reloaded
                script->Down(at, 0, {launcher.x + 0.01f, launcher.y - 3}, PointSpace::World).Up(at + 2, 0);
                break;
            case 1:  // the solution: won; the summary comes up and Retry reloads the level
                script->Down(at, 0, {press["x"].get<float>(), press["y"].get<float>()}, PointSpace::World)
                    .Up(at + 2, 0)
                    .TapPath(at + 240, "Menu/Summary/Retry");
                break;
            case 2:  // through the HUD to the level select and back into level 1
                script->TapPath(at, "Menu/HUD/Menu").TapPath(at + 20, "Menu/LevelSelect/1");
                break;
        }
    }
    ASSERT_GE(censuses.size(), 30u) << "the rounds did not come round: " << log.lines().size() << " log lines";
    for (size_t i = 1; i < censuses.size(); ++i) EXPECT_EQ(censuses[i], censuses[0]) << "after load " << i;
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    for (auto& l : log.lines())
        if (l.level == LogLevel::Error) ADD_FAILURE() << l.message << " (" << l.context << ")";
}

}  // namespace
