// The shipped level select shows each level as many bonus icons as the level really holds:
// the count read from the level file matches the bonus items alive once the level is built.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/session.h"
#include "level/collectible_behavior.h"
#include "level/level_bonus_count.h"
#include "platform/scene/runtime.h"

using namespace glint;

TEST(ShippedLevelSelect, IconCountsAreTheLevelsRealBonusItems) {
    RegisterGameModules();
    SessionOptions so;
    so.assets = GLINT_ASSETS_DIR;
    so.analytics = false;
    Session session(so);
    ASSERT_TRUE(session.ok());
    Runtime& rt = session.runtime();
    int levels = rt.scenes().sceneCount() - 1;
    ASSERT_GT(levels, 0);
    for (int n = 1; n <= levels; ++n) {
        ASSERT_TRUE(session.Start(n));
        std::vector<CollectibleBehavior*> items;
        rt.FindAll(items, true);
        EXPECT_EQ(BonusItemsInLevel(rt, n), static_cast<int>(items.size())) << "level " << n;
    }
}
