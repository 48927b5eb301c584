// The shipped level select shows each level as many bonus icons as the level really holds:
// the count read from the level file matches the bonus items that count themselves once the
// level is built.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/session.h"
#include "level/collectible_behavior.h"
#include "level/level_bonus_count.h"
#include "platform/scene/runtime.h"
#include "support/temp_project.h"

using namespace glint;

namespace {

// The items that count themselves once the level is built: those that reach their first frame.
int ItemsThatCount(Session& session) {
    session.Frame();
    return CollectibleBehavior::count();
}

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
        EXPECT_EQ(BonusItemsInLevel(rt, n), ItemsThatCount(session)) << "level " << n;
    }
}

struct Template {
    const char* name;
    const char* json;
};

struct CountCase {
    const char* name;
    std::vector<Template> templates;
    const char* objects;  // the scene's "objects" list
    int items;            // the items that count themselves
};

const char* kItem = R"({"id": "item", "components": [{"type": "CollectibleBehavior"}]})";
const char* kShelf = R"({"id": "shelf", "children": [
    {"id": "first", "components": [{"type": "CollectibleBehavior"}]}, {"id": "inner", "template": "item"}]})";

std::vector<CountCase> CountCases() {
    return {
        {"PlacedDirectlyAndDeep", {},
         R"([{"id": "plain", "children": [{"children": [{"id": "deep", "components": [{"type": "CollectibleBehavior"}]}]}]},
             {"components": [{"type": "CollectibleBehavior"}, {"type": "CollectibleBehavior", "enabled": false}]}])", 2},
        {"TemplatesInsideTemplates", {{"item", kItem}, {"shelf", kShelf}},
         R"([{"id": "a", "template": "shelf"}, {"id": "b", "template": "shelf"}, {"id": "solo", "template": "item"}])", 5},
        {"AnOverrideSwitchesAnItemOff", {{"item", kItem}, {"shelf", kShelf}},
         R"([{"id": "a", "template": "shelf", "overrides": {"first": {"active": false}}},
             {"id": "b", "template": "shelf", "overrides": {"first": {"CollectibleBehavior": {"enabled": false}}}},
             {"id": "c", "template": "item", "overrides": {"item": {"active": false}}}])", 2},
        {"AnOverrideSwitchesANestedTemplatesItemOff", {{"item", kItem}, {"shelf", kShelf}},
         R"([{"id": "a", "template": "shelf", "overrides": {"inner": {"active": false}}}])", 1},
        {"AnOverrideSwitchesAnItemBackOn", {{"item", R"({"id": "item", "active": false, "components": [{"type": "CollectibleBehavior", "enabled": false}]})"}},
         R"([{"id": "a", "template": "item", "overrides": {"item": {"active": true, "CollectibleBehavior": {"enabled": true}}}},
             {"id": "b", "template": "item", "active": true}, {"id": "c", "template": "item"}])", 1},
        {"InactiveParentsByPlaceAndById", {{"item", kItem}, {"shelf", kShelf}},
         R"([{"id": "off", "active": false, "children": [{"id": "i1", "template": "item"}]},
             {"id": "shelf", "template": "shelf", "active": false},
             {"id": "moved", "parent": "off", "components": [{"type": "CollectibleBehavior"}]},
             {"id": "into", "parent": "shelf/first", "components": [{"type": "CollectibleBehavior"}]},
             {"id": "on", "children": [{"id": "i2", "template": "item"}]}])", 1},
    };
}

void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }

class LevelSelectCount : public ::testing::TestWithParam<CountCase> {};

// The count read from the file against the items the loader builds, where items sit in
// templates, in templates placed by templates, under overrides, under inactive parents and deep
// in plain objects.
TEST_P(LevelSelectCount, CountsTheItemsTheLoaderBuildsWhereverTheySit) {
    const CountCase& c = GetParam();
    RegisterGameModules();
    test::TempProject project;
    for (auto& t : c.templates) project.WriteTemplate(t.name, t.json);
    project.WriteScenes({R"({"objects": []})", std::string(R"({"objects": )") + c.objects + "}"});
    SessionOptions so;
    so.assets = project.root();
    so.analytics = false;
    Session session(so);
    ASSERT_TRUE(session.ok());
    ASSERT_TRUE(session.Start(1));
    EXPECT_EQ(ItemsThatCount(session), c.items);
    EXPECT_EQ(BonusItemsInLevel(session.runtime(), 1), c.items);
}

INSTANTIATE_TEST_SUITE_P(Cases, LevelSelectCount, ::testing::ValuesIn(CountCases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
