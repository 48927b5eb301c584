// Presses, clicks, selection, toggles, canvas groups and hit order, driven by scripted touches.
#include "ui_fixture.h"

#include "platform/scene/log.h"

using namespace glint;
using namespace glint::test;

namespace {

// Covers x 100 to 300 and y 100 to 200, so kOnPlay lies inside it and kOffPlay well outside.
const Rect kPlay{100, 100, 200, 100};
const Vec2 kOnPlay{150, 150};
const Vec2 kOffPlay{600, 1000};

struct ClickCase {
    const char* name;
    void (*build)(ScriptedInput&);
    int clicks;
};

// A click needs both press and release on the button; where the finger was in between does not
// matter, as the last case shows. A cancel ends the touch without a click.
const ClickCase kClickCases[] = {
    {"tap on the button", [](ScriptedInput& s) { s.Tap(1, kOnPlay); }, 1},
    {"press on, slide off, release off",
     [](ScriptedInput& s) { s.Down(1, 0, kOnPlay).Move(2, 0, kOffPlay).Up(3, 0); }, 0},
    {"press off, release on", [](ScriptedInput& s) { s.Down(1, 0, kOffPlay).Move(2, 0, kOnPlay).Up(3, 0); }, 0},
    {"press on, cancelled", [](ScriptedInput& s) { s.Down(1, 0, kOnPlay).Cancel(3, 0); }, 0},
    {"press on, wander, come back", [](ScriptedInput& s) {
         s.Down(1, 0, kOnPlay).Move(2, 0, kOffPlay).Move(3, 0, kOnPlay).Up(4, 0);
     }, 1},
};

class ButtonClicks : public UiFixture, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ButtonClicks, InvokeTheBindingWithItsFixedArgumentOncePerClick) {
    Button* play = MakeButton("Play", kPlay);
    play->onClick.push_back(Binding::To(probe->gameObject(), "UiProbe", "SwitchStateTo").With(2));
    GetParam().build(*script);
    Frames(8);
    // The expected vector holds one 2 per click, so a single comparison checks both count and
    // argument; with no clicks it is empty and a stray call fails.
    EXPECT_EQ(probe->states, std::vector<int>(static_cast<size_t>(GetParam().clicks), 2)) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Ui, ButtonClicks, ::testing::ValuesIn(kClickCases),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(UiFixture, ClickFiresInTheFrameOfTheRelease) {
    Button* play = MakeButton("Play", kPlay);
    play->onClick.push_back(Binding::To(probe->gameObject(), "UiProbe", "Go"));
    // The press lands in frame 1 and the release in frame 2, so the count must still be 0 after
    // one frame.
    script->Tap(1, kOnPlay);
    Frames(1);
    EXPECT_EQ(probe->goes, 0);
    Frames(1);
    EXPECT_EQ(probe->goes, 1);
}

TEST_F(UiFixture, NonInteractableButtonDoesNotClickOrSelect) {
    Button* play = MakeButton("Play", kPlay);
    play->onClick.push_back(Binding::To(probe->gameObject(), "UiProbe", "Go"));
    play->interactable = false;
    script->Tap(1, kOnPlay);
    Frames(3);
    EXPECT_EQ(probe->goes, 0);
    EXPECT_EQ(events->currentSelectedGameObject(), nullptr);
}

TEST_F(UiFixture, ToggleClickPassesItsNewValue) {
    auto* toggle = Box("Music", kPlay)->AddComponent<Toggle>();
    GameObject* check = Box("Check", {120, 120, 20, 20}, toggle->gameObject());
    toggle->graphic = check->GetComponent<Image>();
    toggle->onValueChanged.push_back(Binding::To(probe->gameObject(), "UiProbe", "OnToggle").Dynamic());
    // The toggle starts on, so the first tap turns it off and the second, begun in frame 5, turns
    // it on. Dynamic passes that new value, and the check image's fade follows it: 0, then 1.
    script->Tap(1, kOnPlay).Tap(5, kOnPlay);
    Frames(3);
    EXPECT_EQ(probe->toggles, std::vector<bool>({false}));
    EXPECT_FALSE(toggle->isOn);
    EXPECT_EQ(check->GetComponent<Image>()->fade, 0);
    Frames(4);
    EXPECT_EQ(probe->toggles, std::vector<bool>({false, true}));
    EXPECT_EQ(check->GetComponent<Image>()->fade, 1);
}

TEST_F(UiFixture, SetIsOnNotifiesOnlyOnChange) {
    auto* toggle = Box("Music", kPlay)->AddComponent<Toggle>();
    toggle->onValueChanged.push_back(Binding::To(probe->gameObject(), "UiProbe", "OnToggle").Dynamic());
    toggle->setIsOn(true);  // already on
    toggle->setIsOn(false);
    // Turns the toggle back on silently: isOn ends true while the probe has still heard just the
    // one false.
    toggle->SetIsOnWithoutNotify(true);
    EXPECT_EQ(probe->toggles, std::vector<bool>({false}));
    EXPECT_TRUE(toggle->isOn);
}

TEST_F(UiFixture, PressSelectsAndPressOnEmptySpaceClearsBeforeUpdatesRun) {
    MakeButton("Play", kPlay);
    // The tap selects Play in frame 1 and its release in frame 2 leaves it selected; the press on
    // empty space in frame 5 clears it, so updates 5 and 6 record a dash.
    script->Tap(1, kOnPlay).Down(5, 0, kOffPlay).Up(6, 0);
    Frames(6);
    // Updates see the press's effect in the press's own frame, both ways.
    EXPECT_EQ(probe->updates, std::vector<std::string>({"Play", "Play", "Play", "Play", "-", "-"}));
}

TEST_F(UiFixture, PointerOverReflectsTheCurrentPositionAndEndsWithTheTouch) {
    MakeButton("Play", kPlay);
    script->Down(1, 0, kOnPlay).Move(2, 0, kOffPlay).Move(3, 0, kOnPlay).Up(4, 0);
    std::string over;
    for (int i = 0; i < 5; ++i) {
        // Frame 1 is on the button, 2 off, 3 back on, 4 the release there, 5 without a touch.
        Frames(1);
        over += events->IsPointerOverGameObject(0) ? 'y' : 'n';
    }
    EXPECT_EQ(over, "ynyyn");  // the release frame still reports where the finger was lifted
    EXPECT_FALSE(events->IsPointerOverGameObject(1));
}

struct GroupCase {
    const char* name;
    float alpha;
    bool blocks;
    bool clicks;
};

// The first two rows differ in alpha but expect the same, so visibility does not count;
// blocksRaycasts does.
const GroupCase kGroupCases[] = {
    {"invisible group that blocks still blocks", 0, true, false},
    {"visible group that blocks", 1, true, false},
    {"group that does not block lets the press through", 1, false, true},
};

class CanvasGroupHits : public UiFixture, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(CanvasGroupHits, DecideWhetherTheButtonBelowIsReached) {
    Button* play = MakeButton("Play", kPlay);
    play->onClick.push_back(Binding::To(probe->gameObject(), "UiProbe", "Go"));
    // A later sibling covering the screen: in front of the button.
    GameObject* overlay = rt.CreateObject("Overlay", canvas->transform());
    auto* group = overlay->AddComponent<CanvasGroup>();
    group->alpha = GetParam().alpha;
    group->blocksRaycasts = GetParam().blocks;
    Box("Shade", {0, 0, 720, 1280}, overlay);
    script->Tap(1, kOnPlay);
    Frames(3);
    EXPECT_EQ(probe->goes, GetParam().clicks ? 1 : 0) << GetParam().name;
    // Asks the ray query directly as well: when the group does not block, Shade must not be at the
    // front of the list, leaving Play first.
    std::vector<RaycastResult> hits;
    events->RaycastAll(kOnPlay, hits);
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits[0].gameObject->name(), GetParam().blocks ? "Shade" : "Play");
}

INSTANTIATE_TEST_SUITE_P(Ui, CanvasGroupHits, ::testing::ValuesIn(kGroupCases),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// Hidden, Disabled and NoTarget are later siblings than Front and cover the same area, so each
// would come before it if not skipped. Popup leads through its canvas's sortingOrder of 5.
TEST_F(UiFixture, RaycastAllGoesFrontToBackAcrossCanvasesAndSkipsWhatIsOff) {
    Box("Back", {0, 0, 720, 1280});
    Box("Front", {0, 0, 720, 1280});
    Box("Hidden", {0, 0, 720, 1280})->SetActive(false);
    Box("Disabled", {0, 0, 720, 1280})->GetComponent<Image>()->setEnabled(false);
    Box("NoTarget", {0, 0, 720, 1280})->GetComponent<Image>()->raycastTarget = false;
    GameObject* top = rt.CreateObject("Top");
    top->AddComponent<Canvas>()->sortingOrder = 5;
    Box("Popup", {0, 0, 720, 1280}, top);
    std::vector<RaycastResult> hits;
    events->RaycastAll({10, 10}, hits);
    std::vector<std::string> names;
    for (auto& h : hits) names.push_back(h.gameObject->name());
    EXPECT_EQ(names, std::vector<std::string>({"Popup", "Front", "Back"}));
}

TEST_F(UiFixture, PointerEventsGetDownUpAndClickInOrder) {
    GameObject* hold = Box("Hold", kPlay);
    auto* pe = hold->AddComponent<PointerEvents>();
    pe->onPointerDown.push_back(Binding::To(probe->gameObject(), "UiProbe", "SwitchStateTo").With(1));
    pe->onPointerUp.push_back(Binding::To(probe->gameObject(), "UiProbe", "SwitchStateTo").With(2));
    pe->onClick.push_back(Binding::To(probe->gameObject(), "UiProbe", "SwitchStateTo").With(3));
    // The child image is what is hit; the press goes up to the control.
    Box("Icon", {110, 110, 20, 20}, hold);
    // The first touch presses Icon in frame 1 and lifts elsewhere in frame 4, giving 1, 2. The tap
    // begun in frame 6 adds 1, 2, 3: up comes before click.
    script->Down(1, 0, {115, 115}).Move(3, 0, kOffPlay).Up(4, 0).Tap(6, {115, 115});
    Frames(3);
    EXPECT_EQ(probe->states, std::vector<int>({1}));
    Frames(1);
    EXPECT_EQ(probe->states, std::vector<int>({1, 2}));  // released elsewhere: up, no click
    Frames(3);
    EXPECT_EQ(probe->states, std::vector<int>({1, 2, 1, 2, 3}));
}

TEST_F(UiFixture, ScriptedTapByPathClicksThatObject) {
    GameObject* menu = rt.CreateObject("Menu", canvas->transform());
    Button* play = MakeButton("Play", kPlay, menu);
    play->onClick.push_back(Binding::To(probe->gameObject(), "UiProbe", "Go"));
    script->TapPath(1, "Canvas/Menu/Play").TapPath(4, "Canvas/Menu/Nothing");
    // Capture begins after the script is built, so the error for the missing path has to come from
    // running the frames.
    LogCapture log;
    Frames(6);
    EXPECT_EQ(probe->goes, 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Canvas/Menu/Nothing"));
}

TEST_F(UiFixture, LayoutFollowsAnchorsPivotAndCanvasScale) {
    Screen::Set(360, 640);  // half the reference resolution: everything scales by 0.5
    GameObject* panel = rt.CreateObject("Panel", canvas->transform());
    auto* pr = panel->AddComponent<UIRect>();
    pr->anchorMin = {0, 0};
    pr->anchorMax = {1, 0.5f};  // stretched over the lower half
    pr->sizeDelta = {-40, 0};   // 20 reference pixels in from each side
    GameObject* badge = rt.CreateObject("Badge", panel->transform());
    auto* br = badge->AddComponent<UIRect>();
    br->anchorMin = br->anchorMax = {1, 1};
    br->pivot = {1, 1};
    br->anchoredPosition = {-10, -10};
    br->sizeDelta = {100, 50};
    // In reference units the panel is 720 - 40 = 680 wide and 640 high, starting at x = 20;
    // halved, that is 10, 0, 340, 320.
    EXPECT_EQ(pr->screenRect(), (Rect{10, 0, 340, 320}));
    // The badge hangs from the panel's top right corner at (700, 640). Minus 10 each way puts its
    // own top right at (690, 630), so it starts at (590, 580); halved, that is 295, 290, 50, 25.
    EXPECT_EQ(br->screenRect(), (Rect{295, 290, 50, 25}));
}

}  // namespace
