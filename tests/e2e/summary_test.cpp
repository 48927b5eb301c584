// The shipped summary after a level's solution: the bonus slots the level holds sit centred,
// and only the project's last level adds the end-of-game line with the total collected.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "app/session.h"
#include "level/level_bonus_count.h"
#include "platform/input/input_system.h"
#include "platform/input/scripted_input.h"
#include "platform/scene/runtime.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"
#include "support/scene_queries.h"

using namespace glint;

namespace {

class SummaryTest : public ::testing::TestWithParam<int> {};

// Plays the level's solution frame by frame in a live session, because the check needs the UI
// objects themselves rather than a trace.
TEST_P(SummaryTest, SlotsCentredAndTheEndOnlyAfterTheLastLevel) {
    RegisterGameModules();
    int level = GetParam();
    SessionOptions so;
    so.assets = GLINT_ASSETS_DIR;
    so.analytics = false;
    Session session(so);
    ASSERT_TRUE(session.ok());
    auto script = std::make_shared<ScriptedInput>();
    char file[64];
    std::snprintf(file, sizeof file, "/solutions/%03d.json", level);
    ASSERT_TRUE(script->LoadFile(std::string(GLINT_ASSETS_DIR) + file));
    session.platform().input->SetSource(script);
    ASSERT_TRUE(session.Start(level));
    Runtime& rt = session.runtime();
    // Looked up once while still hidden; the same pointer is then polled until the summary becomes
    // active.
    GameObject* summary = test::FindObject(rt, "Summary");
    // Stops at the first frame that shows the summary, or after 900 frames, when the ASSERT below
    // reports the level as not completed.
    for (int i = 0; i < 900 && !summary->activeInHierarchy(); ++i) session.Frame();
    ASSERT_TRUE(summary->activeInHierarchy()) << "level " << level << " not completed";
    session.Frame();

    // The summary has three slots, so a level with more items still shows three.
    int held = std::min(BonusItemsInLevel(rt, level), 3);
    float sum = 0;
    int shown = 0;
    for (int k = 1; k <= 3; ++k) {
        GameObject* slot = test::FindObject(rt, "Slot " + std::to_string(k));
        if (!slot->activeInHierarchy()) continue;
        ++shown;
        // Positions in a centred row cancel out: two slots at -40 and 40, for example, add up to
        // 0. Hidden slots are skipped above so their positions cannot disturb the sum.
        sum += slot->GetComponent<UIRect>()->anchoredPosition.x;
    }
    EXPECT_EQ(shown, held);
    EXPECT_NEAR(sum, 0.0f, 1e-3) << "the row is centred";

    GameObject* end = test::FindObject(rt, "End");
    // Levels are numbered from scene 1, so the last level is one less than the scene count: 61
    // scenes make it 60.
    bool last = level == rt.scenes().sceneCount() - 1;
    EXPECT_EQ(end->activeInHierarchy(), last);
    if (last) {
        EXPECT_NE(end->GetComponent<Text>()->text.find("ALL LEVELS DONE"), std::string::npos);
    }
}

// One, two and three bonus items, and the last level (60).
INSTANTIATE_TEST_SUITE_P(ShippedLevels, SummaryTest, ::testing::Values(1, 3, 20, 60),
                         [](const auto& info) { return "level_" + std::to_string(info.param); });

}  // namespace
