// The shipped level select shows each level as many bonus icons as the level really holds:
// the count read from the level file matches the bonus items alive once the level is built.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/session.h"
#include "level/collectible_behavior.h"
#include "level/level_bonus_count.h"
#include "platform/scene/runtime.h"
#include "support/temp_project.h"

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

// The count read from the file against the items the loader builds, where items sit in
// templates, in templates placed by templates, under overrides and deep in plain objects.
TEST(LevelSelectCount, CountsTheItemsTheLoaderBuildsWhereverTheySit) {
    RegisterGameModules();
    test::TempProject project;
    project.WriteTemplate("item", R"({"id": "item", "components": [{"type": "CollectibleBehavior"}]})");
    project.WriteTemplate("shelf", R"({"id": "shelf", "children": [
        {"id": "first", "components": [{"type": "CollectibleBehavior"}]}, {"id": "inner", "template": "item"}]})");
    project.WriteScenes({R"({"objects": []})", R"({"objects": [
        {"id": "a", "template": "shelf", "overrides": {"first": {"active": false, "CollectibleBehavior": {"enabled": false}}}},
        {"id": "plain", "children": [{"children": [{"id": "deep", "components": [{"type": "CollectibleBehavior"}]}]}]},
        {"id": "solo", "template": "item"}]})"});
    SessionOptions so;
    so.assets = project.root();
    so.analytics = false;
    Session session(so);
    ASSERT_TRUE(session.ok());
    ASSERT_TRUE(session.Start(1));
    std::vector<CollectibleBehavior*> items;
    session.runtime().FindAll(items, true);
    EXPECT_EQ(items.size(), 4u);
    EXPECT_EQ(BonusItemsInLevel(session.runtime(), 1), static_cast<int>(items.size()));
}
