// The menu: one page active at a time, Back, listeners told of every switch, bad states thrown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/menu_behavior.h"
#include "level_fixture.h"

using namespace glint;
using glint::test::LevelTest;

namespace {

// Tests open a small level from JSON, run one frame so the menu makes its initial switch, then
// switch pages and compare three records: which page objects are active, what the menu gives as
// selected and last selected, and the states each listener heard. Switches go straight through the
// menu pointer or by method name through Invoke. Page probes write to this one shared list, so the
// order of events across objects can be read from it; SetUp empties it because it outlives a test.
std::vector<std::string> journal;

class MenuListener : public Component {
public:
    // Every call is kept in order of arrival, so a repeated or an extra notification shows up as
    // an extra entry.
    std::vector<int> states;
    void OnMenuChange(int state) { states.push_back(state); }
};

class PageProbe : public Component {
public:
    void OnEnable() override { journal.push_back(name() + ".enable"); }
    void OnDisable() override { journal.push_back(name() + ".disable"); }
};

class MenuTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        auto& r = ComponentRegistry::Global();
        // The registry is global while SetUp runs before each test, so the types are added once;
        // checking the first covers both, as they are added together.
        if (!r.Has<MenuListener>()) {
            r.Add<MenuListener>("MenuListener").receiver("OnMenuChange", &MenuListener::OnMenuChange);
            r.Add<PageProbe>("PageProbe");
        }
        journal.clear();
    }

    // Three pages p0..p2 and two listeners; `extra` adds settings to the menu.
    void OpenMenu(const std::string& extra = "", const std::string& listeners = R"(["l1", "l2"])") {
        // `extra` is spliced in right after the listeners array, so it has to start with a comma,
        // as in `, "initial": 2`. The object "deaf" has no components and therefore nothing to
        // receive a message.
        Open({R"({"objects": [
          {"id": "menu", "components": [{"type": "MenuBehavior", "items": ["p0", "p1", "p2"], "listeners": )" +
              listeners + extra + R"(}]},
          {"id": "p0", "components": [{"type": "PageProbe"}]},
          {"id": "p1", "components": [{"type": "PageProbe"}]},
          {"id": "p2", "components": [{"type": "PageProbe"}]},
          {"id": "l1", "components": [{"type": "MenuListener"}]},
          {"id": "l2", "components": [{"type": "MenuListener"}]},
          {"id": "deaf"}]})"});
        Step();
        menu = Get<MenuBehavior>("menu");
        ASSERT_NE(menu, nullptr);
    }
    std::vector<bool> Pages() const {
        return {Object("p0")->activeSelf(), Object("p1")->activeSelf(), Object("p2")->activeSelf()};
    }
    std::vector<int> Heard(const std::string& listener) const { return Get<MenuListener>(listener)->states; }

    // Set again by each OpenMenu, since every opened level has its own menu.
    MenuBehavior* menu = nullptr;
};

TEST_F(MenuTest, FirstFrameShowsOnlyTheInitialPageAndTellsListeners) {
    OpenMenu(R"(, "initial": 2)");
    EXPECT_EQ(Pages(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(menu->selected(), 2);
    // No page was shown before the initial switch, yet 0 is recorded as the last one; Back right
    // after the start depends on it.
    EXPECT_EQ(menu->lastSelected(), 0);
    EXPECT_EQ(Heard("l1"), std::vector<int>{2});
    EXPECT_EQ(Heard("l2"), std::vector<int>{2});
}

TEST_F(MenuTest, StateOutsideTheItemsThrowsWithTheStateAndChangesNothing) {
    OpenMenu(R"(, "initial": 1)");
    // With three items the valid states are 0 to 2: 3 is the first one past the end, -1 lies below
    // the start.
    for (int bad : {3, -1, 99}) {
        SCOPED_TRACE(bad);
        try {
            menu->SwitchStateTo(bad);
            // Reached only when the call returns normally; an exception of another type would
            // leave the test and fail it.
            ADD_FAILURE() << "no exception";
        } catch (const InvalidMenuItemException& e) {
            EXPECT_EQ(std::string(e.what()), std::to_string(bad));
            EXPECT_EQ(e.itemNum(), bad);
        }
        EXPECT_EQ(Pages(), (std::vector<bool>{false, true, false}));
        EXPECT_EQ(menu->selected(), 1);
        EXPECT_EQ(menu->lastSelected(), 0);
        EXPECT_EQ(Heard("l1"), std::vector<int>{1});
    }
}

TEST_F(MenuTest, BackReturnsToThePageJustLeftEachTime) {
    OpenMenu(R"(, "initial": 1)");
    // Selected is now 2 and last selected 1. Each Back swaps the two, so the first shows 1 and the
    // second shows 2 again.
    Invoke(menu, "SwitchStateTo", 2);
    Invoke(menu, "Back");
    EXPECT_EQ(menu->selected(), 1);
    EXPECT_EQ(Pages(), (std::vector<bool>{false, true, false}));
    Invoke(menu, "Back");
    EXPECT_EQ(menu->selected(), 2);
    EXPECT_EQ(Pages(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(Heard("l1"), (std::vector<int>{1, 2, 1, 2}));
}

TEST_F(MenuTest, BackRightAfterTheStartLeadsToPageZero) {
    OpenMenu(R"(, "initial": 2)");
    menu->Back();
    EXPECT_EQ(menu->selected(), 0);
    EXPECT_EQ(Pages(), (std::vector<bool>{true, false, false}));
}

// Return walks the back stack: one page per call, the way the player came, then the first
// page; going forward to a page already on the stack cuts it back there (no loops).
TEST_F(MenuTest, ReturnWalksBackThePagesTheWayTheyWereOpened) {
    // Inside this test the name hides the fixture's Step(); OpenMenu still calls the fixture's
    // one.
    struct Step {
        const char* op;
        int state;     // SwitchStateTo's argument
        int shown;     // the page after the step
    };
    // First case: the stack grows to [0, 1], two Returns show 1 and 0, and a third with an empty
    // stack stays on 0. Last case: the stack is [0, 2] on page 1, Back shows 2 and cuts it to [0],
    // so Return shows 0 and not 1.
    const std::vector<std::vector<Step>> cases = {
        {{"SwitchStateTo", 1, 1}, {"SwitchStateTo", 2, 2}, {"Return", 0, 1}, {"Return", 0, 0}, {"Return", 0, 0}},
        // 0 -> 1 -> 2 -> 1 again: the stack is back to [0], so one Return reaches play.
        {{"SwitchStateTo", 1, 1}, {"SwitchStateTo", 2, 2}, {"SwitchStateTo", 1, 1}, {"Return", 0, 0}},
        // Back (the toggle) leaves the stack consistent with what is shown.
        {{"SwitchStateTo", 2, 2}, {"SwitchStateTo", 1, 1}, {"Back", 0, 2}, {"Return", 0, 0}},
    };
    for (size_t c = 0; c < cases.size(); ++c) {
        SCOPED_TRACE(c);
        OpenMenu();
        for (const Step& step : cases[c]) {
            if (std::string(step.op) == "SwitchStateTo")
                Invoke(menu, step.op, step.state);
            else
                Invoke(menu, step.op);
            EXPECT_EQ(menu->selected(), step.shown) << step.op;
            std::vector<bool> pages(3, false);
            pages[static_cast<size_t>(step.shown)] = true;
            EXPECT_EQ(Pages(), pages) << step.op;
        }
    }
}

TEST_F(MenuTest, SwitchToTheCurrentPageReenablesIt) {
    OpenMenu(R"(, "initial": 1)");
    // Opening the level has already switched pages; only the events of the next switch should
    // remain.
    journal.clear();
    menu->SwitchStateTo(1);
    // The page ends up active either way, so only the journal can tell a switch off and on from no
    // switch at all.
    EXPECT_EQ(journal, (std::vector<std::string>{"p1.disable", "p1.enable"}));
    EXPECT_EQ(menu->lastSelected(), 1);
    EXPECT_EQ(menu->selected(), 1);
    EXPECT_TRUE(Object("p1")->activeSelf());
}

TEST_F(MenuTest, ListenerWithoutReceiverIsReportedAndTheOthersAreStillTold) {
    OpenMenu("", R"(["l1", "deaf", "l2"])");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Message 'OnMenuChange' has no receiver"));
    EXPECT_EQ(Heard("l1"), std::vector<int>{0});
    EXPECT_EQ(Heard("l2"), std::vector<int>{0});
}

TEST_F(MenuTest, DestroyedListenerOrPageIsReportedAndTheSwitchGoesOn) {
    OpenMenu();
    rt.Destroy(Object("l1"));
    rt.Destroy(Object("p1"));
    // Destroyed objects are gone after a frame has run; clearing the log then leaves only what the
    // two switches report.
    Step();
    log.Clear();
    menu->SwitchStateTo(1);
    menu->SwitchStateTo(2);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "listeners[0] is missing or destroyed"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "items[1] is missing or destroyed"));
    EXPECT_EQ(menu->selected(), 2);
    EXPECT_TRUE(Object("p2")->activeSelf());
    // State 1 is announced although its page is gone.
    EXPECT_EQ(Heard("l2"), (std::vector<int>{0, 1, 2}));
}

// The runtime reports what leaves the first frame; the game does not catch it.
TEST_F(MenuTest, MenuWithoutItemsThrowsAtItsFirstFrame) {
    // With no items even state 0 is out of range, so the initial switch throws.
    Open({R"({"objects": [{"id": "menu", "components": [{"type": "MenuBehavior", "initial": 0}]}]})"});
    Step();
    // This has to stop the test on a mismatch, because back() on an empty log is undefined.
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_NE(log.lines().back().message.find(": 0"), std::string::npos) << log.lines().back().message;
    EXPECT_EQ(Get<MenuBehavior>("menu")->selected(), 0);
}

}  // namespace
