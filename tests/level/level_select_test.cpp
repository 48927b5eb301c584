// The level select: locks from the highest level completed, bonus icons, bad button names and
// missing pieces, and the in-level number.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "level/level_number.h"
#include "level/load_level.h"
#include "level/progress_keys.h"
#include "platform/render/sprite.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "play_fixture.h"
#include "support/case_name.h"

using namespace glint;
using glint::test::PlayTest;

namespace {

// The tests write level buttons as JSON object trees, put them in scene 0, run one frame and check
// what the buttons, number texts, locks and icons have become. A button's level comes from its
// object name, and its state from preferences that must be stored before the scene's first frame.
// ButtonParts lets a test leave out or add a piece, and the starting values in the JSON differ
// from the expected results, so an untouched piece can be told from an updated one. Number parsing
// and the in-level number are tested without buttons.
struct ButtonParts {
    bool loadLevel = true;
    bool button = true;
    bool text = true;
    bool lock = true;
    std::string buttonExtra;  // more settings of the Button
    int iconCount = 1;        // the bonus icon's count
    bool hinted = false;      // a "Hinted" child
};

// A level button named `name`; its LoadLevel comes first on the object, as level data may have it.
std::string LevelButton(const std::string& name, const ButtonParts& p = {}) {
    // The children's ids extend this one, so several buttons in a scene keep distinct ids although
    // their children share names such as "Bonus" and "Lock".
    const std::string id = "button " + name;
    std::string components;
    // Optional components bring their own comma, after or before LevelSelectButtonBehavior, which
    // is present in every button. Any mix of them therefore stays valid JSON.
    if (p.loadLevel) components += R"({"type": "LoadLevel"},)";
    components += R"({"type": "LevelSelectButtonBehavior"})";
    if (p.button) components += R"(, {"type": "Button")" + p.buttonExtra + "}";
    // The icon starts as "star" and has "ring" for the unearned look, so its sprite name alone
    // tells which look it ended with.
    std::string children = R"({"id": ")" + id + R"(/bonus", "name": "Bonus", "components": [
          {"type": "Image", "sprite": "star"},
          {"type": "LevelSelectCollectibleBehavior", "count": )" + std::to_string(p.iconCount) +
                           R"(, "incompletedSprite": "ring"}]})";
    // The text sits one level down, inside "Frame", so the button has to look deeper than its
    // direct children. It starts as "?" to show whether a number was written.
    if (p.text)
        children += R"(, {"id": ")" + id + R"(/frame", "name": "Frame", "children": [
          {"id": ")" + id + R"(/text", "name": "Number", "components": [{"type": "Text", "text": "?"}]}]})";
    if (p.lock)
        children += R"(, {"id": ")" + id + R"(/lock", "name": "Lock", "components": [{"type": "Image", "sprite": "lock"}]})";
    if (p.hinted)
        children += R"(, {"id": ")" + id + R"(/hinted", "name": "Hinted", "components": [{"type": "Image", "sprite": "ring"}]})";
    return R"({"id": ")" + id + R"(", "name": ")" + name + R"(", "components": [)" + components +
           R"(], "children": [)" + children + "]}";
}

// Only the flag whose name matches turns false; a name that matches none gives the complete
// button.
ButtonParts Without(const std::string& piece) {
    ButtonParts p;
    p.loadLevel = piece != "LoadLevel";
    p.button = piece != "Button";
    p.text = piece != "Text";
    p.lock = piece != "Lock";
    return p;
}

std::string SceneOf(const std::vector<std::string>& objects) {
    std::string s;
    for (auto& o : objects) s += (s.empty() ? "" : ",") + o;
    return R"({"objects": [)" + s + "]}";
}

const std::string kEmptyScene = R"({"objects": []})";

class LevelSelectTest : public PlayTest {
protected:
    // The level select is scene 0 of `sceneCount` scenes.
    void OpenSelect(const std::vector<std::string>& objects, int sceneCount = 8) {
        // The scene count decides which levels exist: with the default of 8, levels 1 to 7 have a
        // scene to load.
        std::vector<std::string> scenes(static_cast<size_t>(sceneCount), kEmptyScene);
        scenes[0] = SceneOf(objects);
        Play(scenes, 0);
        // The buttons judge the stored progress in this frame, so a test has to set its
        // preferences before calling OpenSelect.
        Step();
    }
    // A child of the button named `button` ("Frame/Number", "Lock", "Bonus").
    GameObject* Child(const std::string& button, const std::string& path) const {
        // A missing button or path gives null, which lets a test ask for a piece it left out.
        GameObject* go = Object(button);
        Transform* t = go ? go->transform()->Find(path) : nullptr;
        return t ? t->gameObject() : nullptr;
    }
    Text* NumberText(const std::string& button) const {
        GameObject* go = Child(button, "Frame/Number");
        return go ? go->GetComponent<Text>() : nullptr;
    }
    // Dereferences the child without a check, so the button must have been built with its lock.
    Image* Lock(const std::string& button) const { return Child(button, "Lock")->GetComponent<Image>(); }
    std::string BonusSprite(const std::string& button) const {
        auto* image = Child(button, "Bonus")->GetComponent<Image>();
        return image && image->sprite ? image->sprite->name() : "";
    }
};

struct LockCase {
    const char* label;
    int highest;  // -1: nothing stored
    // Limited by the six buttons built: completing 9 opens levels up to 10, but the last button to
    // open is 6.
    int lastOpen;
};

class LevelLockTest : public LevelSelectTest, public ::testing::WithParamInterface<LockCase> {};

TEST_P(LevelLockTest, LevelsUpToOneAboveTheHighestCompletedAreOpen) {
    const LockCase& c = GetParam();
    // With -1 the key stays absent, which tests the default used on a fresh install separately
    // from a stored 0.
    if (c.highest >= 0) prefs.SetInt(ProgressKeys::kHighestLevelCompleted, c.highest);
    std::vector<std::string> buttons;
    for (int n = 1; n <= 6; ++n) {
        ButtonParts parts;
        if (n == 1) parts.buttonExtra = R"(, "interactable": false)";  // the open look leaves it alone
        buttons.push_back(LevelButton(std::to_string(n), parts));
    }
    OpenSelect(buttons);

    for (int n = 1; n <= 6; ++n) {
        SCOPED_TRACE("button " + std::to_string(n));
        std::string id = std::to_string(n);
        bool open = n <= c.lastOpen;
        // Locked buttons stay visible. Hiding is kept for levels without a scene, and all six have
        // one here.
        EXPECT_TRUE(Object(id)->activeSelf());
        // Button 1 was built non-interactable and has to stay so although its level is open; the
        // others follow the lock.
        EXPECT_EQ(Get<Button>(id)->interactable, open && n != 1);
        EXPECT_EQ(NumberText(id)->enabled(), open);
        EXPECT_EQ(Lock(id)->enabled(), !open);
        EXPECT_EQ(Child(id, "Bonus")->activeSelf(), open) << "locked levels show no bonus icons";
        if (open) {
            EXPECT_EQ(NumberText(id)->text, std::to_string(n));
            EXPECT_EQ(Get<LoadLevel>(id)->level, n);
        } else {
            // A locked button leaves the number and the LoadLevel target at their starting values,
            // so it is not aimed at its level.
            EXPECT_EQ(NumberText(id)->text, "?");
            EXPECT_EQ(Get<LoadLevel>(id)->level, 0);
        }
    }
}

// FourCompleted opens 1 to 5 and locks only 6. FreshInstall and NothingCompleted both open level 1
// alone.
INSTANTIATE_TEST_SUITE_P(LevelSelect, LevelLockTest,
                         ::testing::Values(LockCase{"FreshInstall", -1, 1}, LockCase{"NothingCompleted", 0, 1},
                                           LockCase{"FourCompleted", 4, 5}, LockCase{"AllOpen", 9, 6}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(LevelSelectTest, OpenButtonLoadsItsLevel) {
    // Completing 6 opens level 7, which is also the last index of the eight scenes.
    prefs.SetInt(ProgressKeys::kHighestLevelCompleted, 6);
    OpenSelect({LevelButton("7")});
    Invoke(Find("7", "LoadLevel"), "Go");
    Step();
    EXPECT_EQ(rt.scenes().activeIndex(), 7);
}

// The level number is set before LoadLevel judges it, whatever the order of the two on the object.
TEST_F(LevelSelectTest, OpenButtonBeyondTheSceneListHidesItself) {
    prefs.SetInt(ProgressKeys::kHighestLevelCompleted, 10);
    // Both levels are open with 10 completed, so the lock plays no part. Three scenes end at index
    // 2: button 2 has a target, button 5 does not.
    OpenSelect({LevelButton("2"), LevelButton("5")}, /*sceneCount=*/3);
    EXPECT_TRUE(Object("2")->activeSelf());
    EXPECT_FALSE(Object("5")->activeSelf());
}

struct HintedCase {
    const char* label;
    int highest;     // highest level completed
    int complete;    // LEVEL_003_COMPLETE
    int hint;        // LEVEL_003_HINT: the hint step reached
    bool shown;
};

class LevelHintedTest : public LevelSelectTest, public ::testing::WithParamInterface<HintedCase> {};

// A level cleared after its hint was used wears the "Hinted" mark; nothing else does.
TEST_P(LevelHintedTest, MarkShowsOnAnOpenLevelClearedAfterItsHint) {
    const HintedCase& c = GetParam();
    prefs.SetInt(ProgressKeys::kHighestLevelCompleted, c.highest);
    prefs.SetInt(ProgressKeys::LevelComplete(3), c.complete);
    prefs.SetInt(ProgressKeys::LevelHint(3), c.hint);
    ButtonParts parts;
    parts.hinted = true;
    OpenSelect({LevelButton("3", parts)});
    EXPECT_EQ(Child("3", "Hinted")->activeSelf(), c.shown);
}

// The two last rows each break one condition. With 2 completed, level 3 is open and hinted but
// lacks its completion; with 0 completed, both values are stored but the level is locked.
INSTANTIATE_TEST_SUITE_P(
    LevelSelect, LevelHintedTest,
    ::testing::Values(HintedCase{"ClearedWithoutHint", 3, 1, 0, false},
                      HintedCase{"ClearedAfterTheFirstStep", 3, 1, 1, true},
                      HintedCase{"ClearedAfterTheWholeLine", 3, 1, 3, true},
                      HintedCase{"HintedButNotCleared", 2, 0, 2, false},
                      HintedCase{"LockedThoughStoredAsCleared", 0, 1, 1, false}),
    [](const auto& info) { return std::string(info.param.label); });

struct IconCase {
    const char* label;
    int count;
    // Each k has a key of its own, and only the value 1 counts as completed with k items.
    std::vector<std::pair<int, int>> stored;  // bonus k of level 3 -> value
    bool earned;
};

class LevelIconTest : public LevelSelectTest, public ::testing::WithParamInterface<IconCase> {};

TEST_P(LevelIconTest, IconLooksEarnedWhenTheLevelWasCompletedWithAtLeastItsCount) {
    const IconCase& c = GetParam();
    prefs.SetInt(ProgressKeys::kHighestLevelCompleted, 2);  // level 3 open
    for (auto [k, v] : c.stored) prefs.SetInt(ProgressKeys::LevelBonus(3, k), v);
    ButtonParts parts;
    parts.iconCount = c.count;
    OpenSelect({LevelButton("3", parts)});
    // For a count of 2, a 1 stored under bonus 3 gives "star", while a 1 under bonus 1 gives
    // "ring".
    EXPECT_EQ(BonusSprite("3"), c.earned ? "star" : "ring");
    // An unearned icon changes its sprite but stays visible; icons are hidden only while the level
    // is locked.
    EXPECT_TRUE(Child("3", "Bonus")->activeSelf());
}

// CompletedWithNone stores a 1 under bonus 0, which falls short of a count of 1. CountAboveThree
// asks for 4, so even a completion with three items leaves the ring.
INSTANTIATE_TEST_SUITE_P(
    LevelSelect, LevelIconTest,
    ::testing::Values(IconCase{"NothingStored", 1, {}, false},
                      IconCase{"FewerThanItsCount", 2, {{1, 1}}, false},
                      IconCase{"MoreThanItsCount", 2, {{3, 1}}, true},
                      IconCase{"ExactlyItsCount", 2, {{2, 1}}, true},
                      IconCase{"CompletedWithNone", 1, {{0, 1}}, false},
                      IconCase{"StoredValueOtherThanOne", 1, {{3, 2}}, false},
                      IconCase{"CountAboveThree", 4, {{3, 1}}, false}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(LevelNumberTest, NamesReadAsDecimalIntegers) {
    // Surrounding whitespace, one sign and leading zeros are accepted; inner spaces, second signs
    // and trailing letters are not. The lowest int is written as a subtraction because 2147483648
    // does not fit an int. An empty optional marks failure, so it cannot be mistaken for level 0.
    const std::vector<std::pair<std::string, std::optional<int>>> cases = {
        {"7", 7},          {" 7 ", 7},          {"\t12\n", 12},    {"+7", 7},          {"-3", -3},
        {"007", 7},        {"2147483647", 2147483647},             {"-2147483648", -2147483647 - 1},
        {"2147483648", {}}, {"99999999999999999999", {}},          {"", {}},           {"  ", {}},
        {"7a", {}},        {"1 2", {}},         {"+-1", {}},       {"--1", {}},        {"Level 3", {}}};
    for (auto& [name, expected] : cases) EXPECT_EQ(ParseLevelNumber(name), expected) << "'" << name << "'";
}

class LevelBadNameTest : public LevelSelectTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(LevelBadNameTest, ButtonAndIconUnderABadNameAreReportedAndKeepTheirLevelDataLook) {
    const std::string name = GetParam();
    OpenSelect({LevelButton(name)});
    EXPECT_TRUE(Logged(LogLevel::Error, "LevelSelectButtonBehavior: the object name '" + name + "'"));
    EXPECT_TRUE(Logged(LogLevel::Error, "LevelSelectCollectibleBehavior: the object name '" + name + "'"));
    EXPECT_EQ(NumberText(name)->text, "?");
    // Number and lock both enabled is neither the open look nor the locked one, since each of
    // those turns one of them off. It shows that the button stopped before changing either.
    EXPECT_TRUE(NumberText(name)->enabled());
    EXPECT_TRUE(Lock(name)->enabled());
    EXPECT_TRUE(Get<Button>(name)->interactable);
    EXPECT_EQ(Get<LoadLevel>(name)->level, 0);
    // "star" is the sprite from the level data; an icon judged without stored progress would have
    // turned to "ring".
    EXPECT_EQ(BonusSprite(name), "star");
}

// GoogleTest allows only letters, digits and underscores in these names, and "Level 3" has a
// space, so the parameter goes through CaseName.
INSTANTIATE_TEST_SUITE_P(LevelSelect, LevelBadNameTest, ::testing::Values("Level 3", "99999999999", "3b"),
                         [](const auto& info) { return "Named" + glint::test::CaseName(info.param); });

struct MissingCase {
    const char* label;
    const char* missing;  // "Lock", "Text", "LoadLevel" or "Button"
    bool open;
    const char* error;
    int levelAfter;          // LoadLevel.level after the step (when there is one)
    const char* textAfter;   // the number text after the step (when there is one)
};

class LevelButtonMissingTest : public LevelSelectTest, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(LevelButtonMissingTest, MissingPieceIsReportedAndTheStepsBeforeItStay) {
    const MissingCase& c = GetParam();
    prefs.SetInt(ProgressKeys::kHighestLevelCompleted, 1);
    // With 1 completed, level 2 is the last one open and level 5 is locked, so the name alone
    // picks the path under test.
    const std::string name = c.open ? "2" : "5";
    OpenSelect({LevelButton(name, Without(c.missing))});
    EXPECT_TRUE(Logged(LogLevel::Error, c.error));
    // LoadLevel or the text may be the piece left out, so each is checked only when present.
    if (auto* load = Get<LoadLevel>(name)) {
        EXPECT_EQ(load->level, c.levelAfter);
    }
    if (auto* text = NumberText(name)) {
        EXPECT_EQ(text->text, c.textAfter);
    }
}

// The rows pin the order of the open steps: LoadLevel, then text, then lock. Without LoadLevel
// nothing is written (0, "?"); without the text the level is already 2; without the lock both
// level and text are set.
INSTANTIATE_TEST_SUITE_P(
    LevelSelect, LevelButtonMissingTest,
    ::testing::Values(MissingCase{"OpenWithoutLock", "Lock", true, "child named \"Lock\"", 2, "2"},
                      MissingCase{"OpenWithoutText", "Text", true, "no Text", 2, ""},
                      MissingCase{"OpenWithoutLoadLevel", "LoadLevel", true, "no LoadLevel", 0, "?"},
                      MissingCase{"LockedWithoutButton", "Button", false, "no Button", 0, "?"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(LevelSelectTest, SetLevelNumberShowsTheActiveSceneIndex) {
    // Thirteen scenes make 12 the last index, so the number shown has two digits and differs from
    // the scene count.
    std::vector<std::string> scenes(13, kEmptyScene);
    // "mute" has no Text and must report it, while "number" in the same scene still gets its
    // value.
    scenes[12] = R"({"objects": [{"id": "number", "components": [{"type": "Text"}, {"type": "SetLevelNumber"}]},
                                 {"id": "mute", "components": [{"type": "SetLevelNumber"}]}]})";
    Play(scenes, 12);
    Step();
    EXPECT_EQ(Get<Text>("number")->text, "12");
    EXPECT_TRUE(Logged(LogLevel::Error, "SetLevelNumber: no Text"));
}

}  // namespace
