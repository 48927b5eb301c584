// The input snapshot built from scripted timelines: touch phases and order, mouse emulation,
// keys, coordinate spaces, and the JSON timeline reader.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "platform/input/scripted_input.h"
#include "platform/render/camera.h"
#include "platform/render/render_texture.h"  // complete for the camera's targetTexture setting
#include "platform/render/screen.h"
#include "platform/scene/log.h"
#include "platform/scene/registry.h"
#include "platform/scene/runtime.h"

using namespace glint;

namespace {

// Runs a real input system on a scripted source. Tests add events to script first and then advance
// rt, frame by frame; an event numbered n takes effect in the nth frame since SetUp.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The pixel values expected from world and viewport points depend on this size.
        Screen::Set(720, 1280);
        input = InstallInput(rt);
        // The system and the fixture share the script, so events that a test adds after this call
        // still reach the system.
        input->SetSource(script);
    }
    // One letter per touch: B(egan) M(oved) S(tationary) E(nded) C(anceled); "-" for none.
    std::string Phases() {
        if (Input::touchCount() == 0) return "-";
        std::string s;
        // Indexing the literal by phase relies on the enumerators running from 0 to 4 in the order
        // Began, Moved, Stationary, Ended, Canceled. Reordering the enum would silently change the
        // letters.
        for (int i = 0; i < Input::touchCount(); ++i) s += "BMSEC"[static_cast<int>(Input::GetTouch(i).phase)];
        return s;
    }
    // Advances the given number of frames and records one word for each. It carries on from the
    // current frame, so after one earlier frame Run(3) covers frames 2 to 4.
    std::string Run(int frames) {
        std::string out;
        for (int i = 0; i < frames; ++i) {
            rt.Frame(1 / 60.f);
            out += (i ? " " : "") + Phases();
        }
        return out;
    }

    Runtime rt;
    // Obtained from InstallInput; the fixture never deletes it.
    InputSystem* input = nullptr;
    std::shared_ptr<ScriptedInput> script = std::make_shared<ScriptedInput>();
};

struct PhaseCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table must not capture anything; the test
    // passes its own script in.
    void (*build)(ScriptedInput&);
    const char* expected;  // one word per frame
};

// In the first case frame 1 puts the finger down (B), frame 2 has no event (S), frame 3 moves it
// (M), frame 4 is quiet (S), frame 5 lifts it (E) and frame 6 has no touch (-). In the fourth,
// frame 3 holds both an up and a down but can show only E, so the new touch reads B in frame 4.
const PhaseCase kPhaseCases[] = {
    {"held touch: began, stationary or moved, ended for one frame",
     [](ScriptedInput& s) { s.Down(1, 0, {10, 10}).Move(3, 0, {20, 10}).Up(5, 0); }, "B S M S E -"},
    {"cancelled touch reads Canceled for one frame",
     [](ScriptedInput& s) { s.Down(1, 0, {10, 10}).Cancel(3, 0); }, "B S C - - -"},
    {"down and up in one frame still shows Began, then Ended",
     [](ScriptedInput& s) { s.Down(1, 0, {10, 10}).Up(1, 0); }, "B E - - - -"},
    {"lifted and put down again in one frame: the new touch begins the frame after",
     [](ScriptedInput& s) { s.Down(1, 0, {10, 10}).Up(3, 0).Down(3, 0, {50, 50}); }, "B S E B S S"},
    {"a move to the same spot is stationary",
     [](ScriptedInput& s) { s.Down(1, 0, {10, 10}).Move(2, 0, {10, 10}).Up(3, 0); }, "B S E - - -"},
};

// Adds only the parameter interface, because InputTest already derives from ::testing::Test and
// TestWithParam would bring in that base a second time.
class TouchPhases : public InputTest, public ::testing::WithParamInterface<PhaseCase> {};

TEST_P(TouchPhases, FollowTheTimeline) {
    GetParam().build(*script);
    // Six frames, because each expected string has six words.
    EXPECT_EQ(Run(6), std::string(GetParam().expected));
}

// Numbered names, since the descriptions contain spaces and punctuation that a test name may not
// have.
INSTANTIATE_TEST_SUITE_P(Input, TouchPhases, ::testing::ValuesIn(kPhaseCases),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(InputTest, MovedTouchReportsItsDelta) {
    script->Down(1, 0, {10, 10}).Move(2, 0, {25, 4});
    rt.RunFrames(2);
    Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Moved);
    EXPECT_EQ(t.position, Vec2(25, 4));
    // The delta is the new position minus the last one: (25 - 10, 4 - 10) = (15, -6).
    EXPECT_EQ(t.deltaPosition, Vec2(15, -6));
}

TEST_F(InputTest, TwoTouchesKeepTheOrderTheirFingersWentDown) {
    // The finger with the higher id goes down first, so a list sorted by id would put 2 before 5
    // and fail.
    script->Down(1, 5, {1, 1}).Down(2, 2, {2, 2}).Up(3, 5);
    rt.RunFrames(2);
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 5);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 2);
    rt.Frame(1 / 60.f);  // finger 5 lifted: still first, reading Ended
    EXPECT_EQ(Phases(), "ES");
    rt.Frame(1 / 60.f);
    // The ended touch is dropped one frame after it read Ended, and finger 2 moves from index 1 to
    // index 0.
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 2);
}

TEST_F(InputTest, TouchIndexOutOfRangeThrows) {
    // With one touch down, 0 is the only valid index, so 1 and -1 test the nearest values on
    // either side.
    script->Down(1, 0, {1, 1});
    rt.Frame(1 / 60.f);
    EXPECT_THROW(Input::GetTouch(1), RuntimeError);
    EXPECT_THROW(Input::GetTouch(-1), RuntimeError);
}

TEST_F(InputTest, MouseDrivesTouchZeroUntilEmulationIsOff) {
    script->MouseDown(1, kMouseLeft, {100, 200}).MouseMove(2, {110, 200}).MouseUp(3, kMouseLeft);
    rt.Frame(1 / 60.f);
    EXPECT_TRUE(Input::GetMouseButtonDown(kMouseLeft));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(100, 200));
    // Covers frames 2 to 4: the move, the release and an empty frame. The script below therefore
    // resumes at frame 5.
    EXPECT_EQ(Run(3), "M E -");

    input->touchEmulation = false;
    script->MouseDown(5, kMouseLeft, {100, 200}).MouseUp(6, kMouseLeft);
    rt.Frame(1 / 60.f);
    EXPECT_TRUE(Input::GetMouseButtonDown(kMouseLeft));
    EXPECT_TRUE(Input::GetMouseButton(kMouseLeft));
    EXPECT_EQ(Input::mousePosition(), Vec2(100, 200));
    EXPECT_EQ(Input::touchCount(), 0);
    rt.Frame(1 / 60.f);
    // In the frame of the release the button reads up and no longer held.
    EXPECT_TRUE(Input::GetMouseButtonUp(kMouseLeft));
    EXPECT_FALSE(Input::GetMouseButton(kMouseLeft));
}

TEST_F(InputTest, KeyPressIsDownForExactlyOneFrame) {
    script->KeyPress(2, Key::Escape);
    std::string seen;
    for (int i = 0; i < 4; ++i) {
        rt.Frame(1 / 60.f);
        // Down is tested before up, so a frame reporting both would show D. The press at frame 2
        // gives D there and U in frame 3.
        seen += Input::GetKeyDown(Key::Escape) ? 'D' : Input::GetKeyUp(Key::Escape) ? 'U' : '.';
    }
    EXPECT_EQ(seen, ".DU.");
}

TEST_F(InputTest, PointsAreResolvedInTheirSpaceWhenTheEventFires) {
    ComponentRegistry::Global().Register<Camera>();
    GameObject* camGo = rt.CreateObject("Camera");
    // World points are resolved through the main camera, so the tag is needed here; without such a
    // camera the event is skipped with an error.
    camGo->setTag("MainCamera");
    camGo->AddComponent<Camera>();  // orthographic size 5: 2.8125 x 5 half extents on 720x1280
    script->Down(1, 0, {1, 2}, PointSpace::World)
        .Move(2, 0, {1, 2}, PointSpace::World)
        .Move(3, 0, {0.25f, 0.75f}, PointSpace::Viewport);
    rt.Frame(1 / 60.f);
    // 360 pixels cover 2.8125 units, which is 128 pixels per unit, so world (1, 2) lands at (360 +
    // 128, 640 + 256) = (488, 896).
    EXPECT_NEAR(Input::GetTouch(0).position.x, 360 + 360 / 2.8125f, 1e-3);
    EXPECT_NEAR(Input::GetTouch(0).position.y, 640 + 2 * 128, 1e-3);
    camGo->transform()->setPosition({1, 0, -10});  // the next world point follows the camera
    rt.Frame(1 / 60.f);
    // The same world x of 1 is now the centre of the view, hence the middle of the screen. A point
    // resolved when the script was written would still give 488.
    EXPECT_NEAR(Input::GetTouch(0).position.x, 360, 1e-3);
    rt.Frame(1 / 60.f);
    // Viewport fractions scale with the screen: 0.25 * 720 = 180 and 0.75 * 1280 = 960.
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(180, 960));
}

TEST_F(InputTest, WorldPointWithoutCameraIsLoggedAndSkipped) {
    LogCapture log;
    script->Down(1, 0, {1, 2}, PointSpace::World);
    rt.Frame(1 / 60.f);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "main camera"));
}

TEST_F(InputTest, JsonTimelinePlays) {
    // The key event for frame 2 is listed before the touch of frame 1, so the reader has to accept
    // events out of frame order.
    ASSERT_TRUE(script->LoadJson(R"({"events": [
        {"frame": 2, "type": "key", "key": "Escape"},
        {"frame": 1, "type": "down", "finger": 3, "x": 10, "y": 20},
        {"frame": 3, "type": "up", "finger": 3}
    ]})"));
    rt.Frame(1 / 60.f);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    rt.Frame(1 / 60.f);
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
    rt.Frame(1 / 60.f);
    EXPECT_EQ(Phases(), "E");
    // The "up" event carries no x and y, so the touch ends where it last was.
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(10, 20));
}

struct BadTimeline {
    const char* json;
    const char* error;  // expected in the log
};

// The first rows break the document as a whole, the later ones a single field of an event. In the
// last row event 0 is valid, yet the bad entry after it must still reject the whole timeline.
const BadTimeline kBadTimelines[] = {
    {"{\"events\": [", "not valid JSON"},
    {"[]", "(root)"},
    {R"({"events": 3})", "/events: expected a list"},
    {R"({"evnets": []})", "/evnets: unknown field"},
    {R"({"events": [{"frame": 0, "type": "down", "x": 1, "y": 1}]})", "/events/0/frame"},
    {R"({"events": [{"frame": 1.5, "type": "down", "x": 1, "y": 1}]})", "/events/0/frame"},
    {R"({"events": [{"frame": 1, "type": "jump"}]})", "/events/0/type: expected one of"},
    {R"({"events": [{"frame": 1}]})", "/events/0/type: missing"},
    {R"({"events": [{"frame": 1, "type": "down"}]})", "\"down\" needs x and y"},
    {R"({"events": [{"frame": 1, "type": "down", "x": "a", "y": 1}]})", "/events/0/x: expected a number"},
    {R"({"events": [{"frame": 1, "type": "down", "x": 1}]})", "/events/0/y: missing"},
    {R"({"events": [{"frame": 1, "type": "down", "x": 1, "y": 1, "space": "moon"}]})", "/events/0/space"},
    {R"({"events": [{"frame": 1, "type": "down", "x": 1, "y": 1, "colour": 2}]})", "/events/0/colour: unknown field"},
    {R"({"events": [{"frame": 1, "type": "down", "x": 1, "y": 1, "key": "R"}]})", "/events/0/key: not used by \"down\""},
    {R"({"events": [{"frame": 1, "type": "key", "key": "Hyper"}]})", "/events/0/key: expected a key name"},
    {R"({"events": [{"frame": 1, "type": "tap", "path": "A/B", "x": 1, "y": 1}]})", "/events/0/path"},
    {R"({"events": [{"frame": 1, "type": "down", "finger": -1, "x": 1, "y": 1}]})", "/events/0/finger"},
    {R"({"events": [{"frame": 1, "type": "mousedown", "button": 7, "x": 1, "y": 1}]})", "/events/0/button"},
    {R"({"events": [{"frame": 2, "type": "up"}, "oops"]})", "/events/1: expected an object"},
};

class BadTimelines : public InputTest, public ::testing::WithParamInterface<BadTimeline> {};

TEST_P(BadTimelines, AreReportedWithTheirPathAndChangeNothing) {
    // An earlier timeline that the failed load must leave in place; the touch count at the end
    // depends on it.
    script->Down(1, 0, {5, 5});
    LogCapture log;
    EXPECT_FALSE(script->LoadJson(GetParam().json, "replay.json"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, GetParam().error)) << GetParam().json;
    ASSERT_FALSE(log.lines().empty());
    // The context is the name passed to LoadJson, which tells a reader of the log which timeline
    // was bad.
    EXPECT_EQ(log.lines()[0].context, "replay.json");
    rt.Frame(1 / 60.f);
    EXPECT_EQ(Input::touchCount(), 1);  // the earlier timeline still plays
}

INSTANTIATE_TEST_SUITE_P(Input, BadTimelines, ::testing::ValuesIn(kBadTimelines),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

}  // namespace
