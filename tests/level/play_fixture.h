#pragma once
// Level tests that need the whole platform (physics, UI, rendering, audio) on top of the level
// loader: the goal, the bonus items and the level select.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/collectible_behavior.h"
#include "level/end_behavior.h"
#include "level_fixture.h"
#include "platform/setup/platform_setup.h"

namespace glint::test {

class PlayTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        // The counters and the level-complete list are process-wide; each test starts clean.
        CollectibleBehavior::ResetCounts();
        EndBehavior::levelCompleteListeners.Clear();
    }
    void TearDown() override {
        EndBehavior::levelCompleteListeners.Clear();
        CollectibleBehavior::ResetCounts();
        LevelTest::TearDown();
    }

    // Writes the scenes, installs the platform with them and loads `start` (its first frame not yet
    // run). The project has no gravity.
    void Play(const std::vector<std::string>& scenes, int start = 0) {
        project.WriteScenes(scenes, R"("physics": {"gravity": [0, 0]})");
        PlatformOptions options;
        options.project = project.root();
        platform = InstallPlatform(rt, options);
        ASSERT_NE(platform.data, nullptr);
        rt.scenes().Load(start);
        ASSERT_EQ(rt.scenes().activeIndex(), start) << (log.lines().empty() ? "" : log.lines().back().message);
    }

    bool Logged(LogLevel level, const std::string& part) const {
        for (auto& l : log.lines())
            if (l.level == level && l.message.find(part) != std::string::npos) return true;
        return false;
    }

    Platform platform;
};

}  // namespace glint::test
