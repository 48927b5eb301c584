// The pointer queries: touch phases as pointer states, positions, collider tests and the
// "over the UI" rules, read from the real input and UI systems between frames.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/input_utility.h"
#include "core/no_pointer_exception.h"
#include "platform/physics/box_collider2d.h"
#include "play_fixture.h"

using namespace glint;
using glint::test::kOnButton;
using glint::test::PlayScene;
using PointerState = InputUtility::PointerState;

namespace {

const char* Name(PointerState s) {
    switch (s) {
        case PointerState::DOWN: return "DOWN";
        case PointerState::HOLD: return "HOLD";
        case PointerState::UP: return "UP";
        case PointerState::NONE: return "NONE";
    }
    return "?";
}

// A 1 x 1 box centred on (2, 2).
constexpr const char* kTarget = R"({"id": "target", "name": "Target", "position": [2, 2],
   "components": [{"type": "BoxCollider2D", "size": [1, 1]}]})";

class InputUtilityTest : public glint::test::PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        Open({PlayScene(kTarget)});
    }
    // The state of each of the next `frames` frames.
    std::vector<std::string> States(int frames, int index = 0) {
        std::vector<std::string> out;
        for (int i = 0; i < frames; ++i) {
            Step();
            out.push_back(Name(InputUtility::GetPointerState(index)));
        }
        return out;
    }
    Collider2D* target() const { return Get<BoxCollider2D>("Target"); }
};

TEST_F(InputUtilityTest, PointerStateEnumerationKeepsItsNumbers) {
    EXPECT_EQ(static_cast<int32_t>(PointerState::DOWN), 0);
    EXPECT_EQ(static_cast<int32_t>(PointerState::HOLD), 1);
    EXPECT_EQ(static_cast<int32_t>(PointerState::UP), 2);
    EXPECT_EQ(static_cast<int32_t>(PointerState::NONE), 3);
    static_assert(sizeof(PointerState) == 4);
}

TEST_F(InputUtilityTest, NoFingerMeansNoneAndPositionsThrow) {
    Step();
    for (int index : {0, 1, -1}) {
        EXPECT_EQ(InputUtility::GetPointerState(index), PointerState::NONE) << index;
        EXPECT_THROW(InputUtility::GetPointerScreenPosition(index), NoPointerException) << index;
        EXPECT_THROW(InputUtility::GetPointerWorldPosition(index), NoPointerException) << index;
    }
    try {
        InputUtility::GetPointerWorldPosition(0);
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "No pointer detected");
    }
    EXPECT_TRUE(InputUtility::GetAllUnderPointer(0).empty());
    EXPECT_FALSE(InputUtility::IsOverUIObject(0));
}

TEST_F(InputUtilityTest, TouchPhasesOverSeveralFrames) {
    struct Case {
        const char* label;
        bool cancel;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"lifted", false, {"DOWN", "HOLD", "HOLD", "HOLD", "UP", "NONE"}},
        {"cancelled", true, {"DOWN", "HOLD", "HOLD", "HOLD", "UP", "NONE"}},
    };
    for (const auto& c : cases) {
        int f = script->frame();
        script->Down(f + 1, 0, {1, 1}, PointSpace::World);
        script->Move(f + 3, 0, {1.5f, 1}, PointSpace::World);  // moved and still both hold
        if (c.cancel)
            script->Cancel(f + 5, 0);
        else
            script->Up(f + 5, 0);
        EXPECT_EQ(States(6), c.expected) << c.label;
    }
}

TEST_F(InputUtilityTest, PositionsComeFromTheTouchThroughTheMainCamera) {
    script->Down(1, 0, {440, 800});
    Step();
    EXPECT_EQ(InputUtility::GetPointerScreenPosition(0), (Vec2{440, 800}));
    // 64 pixels per unit around the screen centre (512, 512).
    EXPECT_EQ(InputUtility::GetPointerWorldPosition(0), (Vec2{-1.125f, 4.5f}));
    EXPECT_THROW(InputUtility::GetPointerScreenPosition(1), NoPointerException);
}

TEST_F(InputUtilityTest, TwoFingersKeepTheOrderOfTheTouchList) {
    script->Down(1, 1, {100, 100}).Down(2, 0, {600, 900}).Up(3, 1);
    Step(2);
    // Index 0 is the first touch of the list (finger 1, down first), not finger 0.
    EXPECT_EQ(InputUtility::GetPointerScreenPosition(0), (Vec2{100, 100}));
    EXPECT_EQ(InputUtility::GetPointerScreenPosition(1), (Vec2{600, 900}));
    EXPECT_EQ(InputUtility::GetPointerState(0), PointerState::HOLD);
    EXPECT_EQ(InputUtility::GetPointerState(1), PointerState::DOWN);
    Step();
    EXPECT_EQ(InputUtility::GetPointerState(0), PointerState::UP);
    Step();
    // Finger 1 is gone: finger 0 moves up to index 0.
    EXPECT_EQ(InputUtility::GetPointerState(0), PointerState::HOLD);
    EXPECT_EQ(InputUtility::GetPointerScreenPosition(0), (Vec2{600, 900}));
    EXPECT_EQ(InputUtility::GetPointerState(1), PointerState::NONE);
}

TEST_F(InputUtilityTest, StateOnColliderHoldsOnlyInTheMatchingStateAndPlace) {
    struct Case {
        const char* label;
        Vec2 release;  // the finger goes down on the target at (2, 2) and is lifted here
        // per frame: DOWN, HOLD, UP asked in frames 1 (down), 2 (held), 3 (lifted)
        bool expected[3][3];
    };
    const Case cases[] = {
        {"lifted on the target", {2.2f, 2.2f}, {{true, false, false}, {false, true, false}, {false, false, true}}},
        {"lifted off the target", {4, 2}, {{true, false, false}, {false, true, false}, {false, false, false}}},
    };
    for (const auto& c : cases) {
        int f = script->frame();
        script->Down(f + 1, 0, {2, 2}, PointSpace::World).Up(f + 3, 0, c.release, PointSpace::World);
        for (int frame = 0; frame < 3; ++frame) {
            Step();
            const PointerState asked[] = {PointerState::DOWN, PointerState::HOLD, PointerState::UP};
            for (int s = 0; s < 3; ++s)
                EXPECT_EQ(InputUtility::IsPointerStateOnCollider2D(0, asked[s], target()), c.expected[frame][s])
                    << c.label << ", frame " << frame + 1 << ", asked " << Name(asked[s]);
        }
    }
    Step();  // no finger: asking for a touching state is false and never throws
    for (PointerState s : {PointerState::DOWN, PointerState::HOLD, PointerState::UP})
        EXPECT_FALSE(InputUtility::IsPointerStateOnCollider2D(0, s, target()));
}

TEST_F(InputUtilityTest, AllUnderPointerListsTheUiHitsInTheEventSystemsOrder) {
    script->Down(1, 0, kOnButton, PointSpace::World).Down(1, 1, {1, 1}, PointSpace::World);
    Step();
    auto onButton = InputUtility::GetAllUnderPointer(0);
    ASSERT_FALSE(onButton.empty());
    EXPECT_EQ(onButton.front().gameObject, Object("Button"));
    EXPECT_TRUE(InputUtility::GetAllUnderPointer(1).empty());
    EXPECT_TRUE(InputUtility::GetAllUnderPointer(2).empty());  // no such touch: empty, no throw
}

TEST_F(InputUtilityTest, OverUiRulesInOrder) {
    struct Case {
        const char* label;
        std::function<void(ScriptedInput&, int)> fingers;  // events from frame f + 1 on
        bool selectButton;     // selected after the fingers are down
        bool noEventSystem;
        bool expected;
    };
    auto none = [](ScriptedInput&, int) {};
    const Case cases[] = {
        {"nothing", none, false, false, false},
        {"finger 0 on empty space", [](ScriptedInput& s, int f) { s.Down(f + 1, 0, {1, 1}, PointSpace::World); },
         false, false, false},
        {"finger 0 on the button", [](ScriptedInput& s, int f) { s.Down(f + 1, 0, kOnButton, PointSpace::World); },
         false, false, true},
        // Rule 2 asks for the pointer whose id is the index: finger 0 is over the button although
        // the first touch of the list (finger 1) is on empty space.
        {"pointer id 0 over the UI, touch 0 elsewhere",
         [](ScriptedInput& s, int f) {
             s.Down(f + 1, 1, {1, 1}, PointSpace::World).Down(f + 2, 0, kOnButton, PointSpace::World);
         },
         false, false, true},
        // Rule 4: the only touch is finger 3, so no pointer has id 0, but a hit lies under touch 0.
        {"hit under touch 0 without pointer id 0",
         [](ScriptedInput& s, int f) { s.Down(f + 1, 3, kOnButton, PointSpace::World); }, false, false, true},
        {"selected control, no finger", none, true, false, true},
        {"selected control, finger elsewhere",
         [](ScriptedInput& s, int f) { s.Down(f + 1, 0, {1, 1}, PointSpace::World); }, true, false, true},
        {"no event system, finger on the button",
         [](ScriptedInput& s, int f) { s.Down(f + 1, 0, kOnButton, PointSpace::World); }, true, true, false},
    };
    auto* events = Get<EventSystem>("EventSystem");
    for (const auto& c : cases) {
        int f = script->frame();
        c.fingers(*script, f);
        Step(2);
        events->gameObject()->SetActive(!c.noEventSystem);
        events->SetSelectedGameObject(c.selectButton ? Object("Button") : nullptr);
        EXPECT_EQ(InputUtility::IsOverUIObject(0), c.expected) << c.label;

        // Lift every finger and clear up for the next case.
        events->gameObject()->SetActive(true);
        events->SetSelectedGameObject(nullptr);
        for (int finger : {0, 1, 3}) script->Up(script->frame() + 1, finger);
        Step(3);
        events->SetSelectedGameObject(nullptr);
        ASSERT_EQ(InputUtility::GetPointerState(0), PointerState::NONE) << c.label;
    }
}

TEST_F(InputUtilityTest, TheMouseHasNoEffect) {
    platform.input->touchEmulation = false;
    script->MouseDown(1, kMouseLeft, {440, 640}).MouseMove(2, {500, 700}).MouseUp(3, kMouseLeft);
    for (int frame = 1; frame <= 3; ++frame) {
        Step();
        EXPECT_EQ(InputUtility::GetPointerState(0), PointerState::NONE) << frame;
        EXPECT_THROW(InputUtility::GetPointerScreenPosition(0), NoPointerException) << frame;
        EXPECT_TRUE(InputUtility::GetAllUnderPointer(0).empty()) << frame;
        EXPECT_FALSE(InputUtility::IsOverUIObject(0)) << frame;
    }
}

}  // namespace
