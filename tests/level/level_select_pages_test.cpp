// The level select in packs: a fixed set of buttons renamed page by page, as many bonus icons as
// each level holds, the current level marked, the pack's title and its collected bonus items.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/level_select_pages.h"
#include "level/progress_keys.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "play_fixture.h"

using namespace glint;
using glint::test::PlayTest;

namespace {

// The page component gets its own `levelsPerPage` of 4 as a literal in SelectScene, so a change to
// this constant must be made there too.
constexpr int kSlots = 4;   // levels per page in this project
constexpr int kLevels = 9;  // pages 1-4, 5-8, 9

// Level n holds n % 4 bonus items (level 4 none, level 3 three).
int Held(int level) { return level % 4; }

// The ids stay unique through the slot prefix, while child names such as "Number" repeat in every
// slot, because the tests look them up beneath one slot's transform. The object's own name starts
// as "0" and is replaced when a page is shown.
std::string Slot(int i) {
    std::string id = "slot" + std::to_string(i);
    std::string icons;
    // Three icons are enough for any level here, as Held returns at most 3. Each entry begins with
    // a comma because the list is appended after the lock.
    for (int k = 1; k <= 3; ++k)
        icons += R"(, {"id": ")" + id + "/b" + std::to_string(k) + R"(", "name": "Bonus )" + std::to_string(k) +
                 R"(", "components": [{"type": "UIRect"}, {"type": "Image", "sprite": "star"},
                   {"type": "LevelSelectCollectibleBehavior", "count": )" + std::to_string(k) +
                 R"(, "incompletedSprite": "ring"}]})";
    return R"({"id": ")" + id + R"(", "name": "0", "components": [{"type": "LevelSelectButtonBehavior"},
        {"type": "LoadLevel"}, {"type": "Button"}], "children": [
        {"id": ")" + id + R"(/current", "name": "Current", "active": false, "components": [{"type": "Image"}]},
        {"id": ")" + id + R"(/number", "name": "Number", "components": [{"type": "Text"}]},
        {"id": ")" + id + R"(/lock", "name": "Lock", "components": [{"type": "Image", "sprite": "lock"}]})" +
           icons + "]}";
}

// `refs` lists the slot ids in order, and that order decides which level each button shows: on the
// first page slot0 is level 1 and slot3 is level 4.
std::string SelectScene() {
    std::string slots, refs;
    for (int i = 0; i < kSlots; ++i) {
        slots += Slot(i) + ",";
        refs += std::string(i ? ", " : "") + "\"slot" + std::to_string(i) + "\"";
    }
    // Only two titles are given for three pages, which leaves the last page to the numbered
    // fallback title.
    return R"({"objects": [)" + slots + R"(
      {"id": "title", "name": "Title", "components": [{"type": "Text"}]},
      {"id": "collected", "name": "Collected", "components": [{"type": "Text"}]},
      {"id": "prev", "name": "Prev"}, {"id": "next", "name": "Next"},
      {"id": "pages", "name": "Pages", "components": [{"type": "LevelSelectPages", "slots": [)" + refs + R"(],
        "packTitles": ["FIRST", "SECOND"], "title": "title", "collected": "collected",
        "previous": "prev", "next": "next", "levelsPerPage": 4}]}]})";
}

// From two items on, the last sits inside another object: nested items count too.
std::string LevelScene(int level) {
    auto item = [](int b) {
        return R"({"id": "bonus)" + std::to_string(b) + R"(", "name": "Bonus", "components": [{"type": "CollectibleBehavior"}]})";
    };
    std::string objects;
    int held = Held(level);
    for (int b = 0; b < held; ++b) {
        if (b) objects += ",";
        if (held >= 2 && b == held - 1)
            objects += R"({"id": "shelf", "children": [)" + item(b) + "]}";
        else
            objects += item(b);
    }
    return R"({"objects": [)" + objects + "]}";
}

class LevelSelectPagesTest : public PlayTest {
protected:
    // The preference is written before Play, since the opening page and the locks depend on it. A
    // value of 0 stores nothing, like a player who has finished no level.
    void Open(int highestCompleted) {
        if (highestCompleted > 0) prefs.SetInt(ProgressKeys::kHighestLevelCompleted, highestCompleted);
        // The level select takes index 0, so level n lies at scene index n and the list has ten
        // scenes.
        std::vector<std::string> scenes{SelectScene()};
        for (int n = 1; n <= kLevels; ++n) scenes.push_back(LevelScene(n));
        Play(scenes, 0);
        Step();
        pages = Get<LevelSelectPages>("Pages");
        ASSERT_NE(pages, nullptr);
    }
    // The slot objects by their id order: the page renames them, so they are found by place.
    std::vector<GameObject*> Slots() const {
        std::vector<GameObject*> out;
        for (auto& r : pages->slots) out.push_back(r.get());
        return out;
    }
    // Counts each icon's own active flag, so the result does not depend on whether the slot or a
    // parent is shown.
    static int ActiveIcons(GameObject* slot) {
        int n = 0;
        for (int k = 1; k <= 3; ++k)
            if (Transform* icon = slot->transform()->Find("Bonus " + std::to_string(k)))
                n += icon->gameObject()->activeSelf();
        return n;
    }
    LevelSelectPages* pages = nullptr;
};

TEST_F(LevelSelectPagesTest, OpensOnTheCurrentLevelsPackWithItMarked) {
    Open(5);  // current level 6: the second page, 5..8
    EXPECT_EQ(pages->page(), 1);
    // Nine levels at four per page fill two pages and leave one level for a third.
    EXPECT_EQ(pages->pageCount(), 3);
    auto slots = Slots();
    for (int i = 0; i < kSlots; ++i) {
        int level = 5 + i;
        EXPECT_EQ(slots[i]->name(), std::to_string(level));
        EXPECT_EQ(slots[i]->transform()->Find("Current")->gameObject()->activeSelf(), level == 6) << level;
    }
    EXPECT_EQ(Get<Text>("Title")->text, "SECOND");
    // The middle page has a neighbour on each side, so both arrows must show.
    EXPECT_TRUE(Object("Prev")->activeSelf());
    EXPECT_TRUE(Object("Next")->activeSelf());
}

TEST_F(LevelSelectPagesTest, EachOpenLevelShowsAsManyIconsAsItHolds) {
    // The current level is 9, so the select opens on page index 2. The first pass therefore turns
    // back two pages, and the later ones go forward one at a time.
    Open(8);  // 1..9 open
    for (int page : {0, 1, 2}) {
        while (pages->page() < page) pages->NextPage();
        while (pages->page() > page) pages->PreviousPage();
        auto slots = Slots();
        for (int i = 0; i < kSlots; ++i) {
            // On page index 2, slot 0 is 2 * 4 + 0 + 1 = level 9, while slot 1 would be level 10
            // and must be hidden.
            int level = page * kSlots + i + 1;
            if (level > kLevels) {
                EXPECT_FALSE(slots[i]->activeSelf()) << "no level " << level;
                continue;
            }
            EXPECT_EQ(ActiveIcons(slots[i]), Held(level)) << "level " << level;
        }
    }
    EXPECT_FALSE(Object("Next")->activeSelf());  // on the last page
    EXPECT_EQ(Get<Text>("Title")->text, "PACK 3");  // past the titles given
}

TEST_F(LevelSelectPagesTest, TurningPagesJudgesEachRenamedButtonAgain) {
    // Level 3 is recorded with two items and level 1 with one; both lie on the first page, whose
    // total is checked at the end.
    prefs.SetInt(ProgressKeys::LevelBonus(3, 2), 1);
    prefs.SetInt(ProgressKeys::LevelBonus(1, 1), 1);
    Open(5);  // page 2 shows 7 and 8 locked
    // These pointers stay valid across the page turn because the same four buttons are reused
    // under new names.
    auto slots = Slots();
    EXPECT_FALSE(slots[2]->GetComponent<Button>()->interactable);  // level 7
    // Level 7 holds three items, but a locked level shows none of its icons.
    EXPECT_EQ(ActiveIcons(slots[2]), 0);
    pages->PreviousPage();  // the same button is now level 3: open, three icons
    EXPECT_EQ(slots[2]->name(), "3");
    // Turning the page has to undo everything the locked level 7 left on this button: the blocked
    // click, the hidden number and the hidden icons.
    EXPECT_TRUE(slots[2]->GetComponent<Button>()->interactable);
    EXPECT_TRUE(slots[2]->transform()->Find("Number")->gameObject()->GetComponent<Text>()->enabled());
    EXPECT_EQ(slots[2]->transform()->Find("Number")->gameObject()->GetComponent<Text>()->text, "3");
    EXPECT_EQ(ActiveIcons(slots[2]), 3);
    EXPECT_FALSE(Object("Prev")->activeSelf());
    // Page 1 holds 1 + 2 + 3 + 0 items; earned: level 1 one, level 3 two.
    EXPECT_EQ(Get<Text>("Collected")->text, "\u2605 3 / 6");
}

}  // namespace
