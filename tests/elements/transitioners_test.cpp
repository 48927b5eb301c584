// Transitioners stepped frame by frame by the real runtime. Frames last 1/8 s and the default
// half-second animations span four of them, so every progress value is exact.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "elements/math_utility.h"
#include "elements/module.h"
#include "elements/rotation_transitioner.h"
#include "elements/transform_transitioner.h"
#include "elements/translation_transitioner.h"
#include "platform/data/level_data.h"
#include "platform/scene/log.h"
#include "platform/scene/registry.h"
#include "platform/scene/runtime.h"
#include "platform/scene/time.h"
#include "platform/scene/transform.h"
#include "support/temp_project.h"
#include "platform/scene/setting_codec.h"

using namespace glint;

namespace {

// 0.125 is a power of two, so a float holds it exactly and four frames add up to exactly 0.5. With
// a step such as 0.1 the sums would round, and the frame on which a move ends could shift.
constexpr float kFrame = 0.125f;

// One announcement as the probe heard it. Frame and position are captured while the message is
// being delivered, so tests can check the state at that instant and not only after the frame is
// over.
struct Heard {
    std::string message;
    int frame;
    Vec3 localPosition;
};

// Sits next to a transitioner and records what it announces. It can also ask for the next
// move from inside an end message, the way moving tracks and hopping elements do.
class TransitionProbe : public Component {
public:
    // Counts down at each end message and carries on below zero once used up. With 1, the first
    // end asks for another move and the second does not, so the chain stops by itself.
    int bounces = 0;          // moves to request from inside "EndedTranslationTransition"
    Vec3 bounceOffset{};
    // Used once: it is cleared after the request, so the end of the follow-up transition does not
    // start a third one.
    Ref<Transform> next;      // target to go on to from inside "OnTransitionEnd"
    std::vector<Heard> heard;
    bool nextAccepted = false;

    void StartTranslationTransition() { Hear("StartTranslationTransition"); }
    void EndedTranslationTransition() {
        // Recorded before the new request goes out. The request announces its own start within the
        // same call, so the log then reads end, start in the true order.
        Hear("EndedTranslationTransition");
        if (bounces-- > 0)
            gameObject()->SendMessage("TranslateBy", MessageArg::Custom(TranslationAnimationDetails{bounceOffset, 0.5f}));
    }
    void OnTransitionStart() { Hear("OnTransitionStart"); }
    void OnTransitionEnd() {
        Hear("OnTransitionEnd");
        if (next) {
            // The result is kept because a transitioner that still counted itself busy while
            // announcing its end would refuse here, and the test needs to tell that apart from a
            // move that was never asked for.
            nextAccepted = GetComponent<TransformTransitioner>()->TransitionTo(next.get());
            next = Ref<Transform>();
        }
    }
    int Count(const std::string& message) const {
        int n = 0;
        for (auto& h : heard) n += h.message == message;
        return n;
    }

private:
    void Hear(const char* message) { heard.push_back({message, Time::frameCount, transform()->localPosition()}); }
};

// The component registry is shared by the whole process while each test asks for registration
// anew, so the probe is added only if it is not there yet. The names given here are the ones scene
// JSON and SendMessage use to reach the probe, so they must match the strings in the scenes and
// messages below.
void RegisterAll() {
    RegisterElementsModule();
    auto& reg = ComponentRegistry::Global();
    if (reg.Has<TransitionProbe>()) return;
    reg.Add<TransitionProbe>("TransitionProbe")
        .setting("bounces", &TransitionProbe::bounces)
        .setting("bounceOffset", &TransitionProbe::bounceOffset)
        .setting("next", &TransitionProbe::next)
        .receiver("StartTranslationTransition", &TransitionProbe::StartTranslationTransition)
        .receiver("EndedTranslationTransition", &TransitionProbe::EndedTranslationTransition)
        .receiver("OnTransitionStart", &TransitionProbe::OnTransitionStart)
        .receiver("OnTransitionEnd", &TransitionProbe::OnTransitionEnd);
}

// Maps the 0..360 reading to a signed angle around zero, so 350 becomes -10.
float SignedZ(const Transform* t) { return mathf::DeltaAngle(0, t->eulerAngles().z); }
// Angles compared on the circle, since the transform reads back in 0..360.
::testing::AssertionResult SameAngle(float actual, float expected) {
    // The difference is taken on the circle, so 359.9999 matches 0. Whole turns are invisible to
    // this check: 450 and 90 count as the same angle, and a test that cares about full turns has
    // to look at the frames in between.
    float d = mathf::DeltaAngle(expected, actual);
    if (std::fabs(d) < 1e-3f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not " << expected << " (off by " << d << ")";
}
::testing::AssertionResult Near(Vec3 a, Vec3 b, float tolerance = 1e-5f) {
    if (Vec3::Distance(a, b) < tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not (" << b.x
                                         << ", " << b.y << ", " << b.z << ")";
}
// For translations the length travels in the message together with the offset. Rotation and
// transform transitioners take theirs from a `duration` field on the component instead.
void TranslateBy(GameObject* go, Vec3 offset, float duration) {
    go->SendMessage("TranslateBy", MessageArg::Custom(TranslationAnimationDetails{offset, duration}));
}

class TransitionersTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterAll(); }

    // Loads `sceneJson` as the only scene and runs one frame so first frames are done.
    void Load(const std::string& sceneJson) {
        project.WriteScenes({sceneJson});
        ASSERT_NE(InstallLevelData(rt, project.root()), nullptr);
        rt.scenes().Load(0);
        ASSERT_EQ(rt.scenes().activeIndex(), 0) << "scene did not load";
        rt.Frame(kFrame);
    }
    GameObject* Object(const char* name) {
        // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and so
        // cannot be used in a function that returns a pointer.
        GameObject* go = rt.Find(name);
        EXPECT_NE(go, nullptr) << name;
        return go;
    }

    // Members are destroyed in reverse order, so the log capture declared first outlives the
    // runtime, and the project's files go before both.
    LogCapture log;
    Runtime rt;
    test::TempProject project;
};

// A mover under a turned, scaled parent: the offset must apply in the parent's space.
constexpr const char* kMoverScene = R"({"objects": [
  {"id": "base", "position": [10, 0], "rotation": 90, "scale": 2, "children": [
    {"id": "mover", "position": [1, 2],
     "components": [{"type": "TranslationTransitioner"}, {"type": "TransitionProbe"}]}]}
]})";

TEST_F(TransitionersTest, TranslationMovesLinearlyInLocalSpaceAndEndsExactlyAtTheOffset) {
    Load(kMoverScene);
    GameObject* mover = Object("mover");
    auto* probe = mover->GetComponent<TransitionProbe>();
    // Local (1, 2) plus (4, -2) ends at (5, 0). Were the offset applied in world space, the
    // parent's quarter turn and scale of 2 would give a different local result.
    const Vec3 start{1, 2, 0}, offset{4, -2, 0};
    const int requestFrame = Time::frameCount;

    TranslateBy(mover, offset, 0.5f);
    // Announced within the call, before anything moved.
    ASSERT_EQ(probe->heard.size(), 1u);
    EXPECT_EQ(probe->heard[0].message, "StartTranslationTransition");
    EXPECT_EQ(probe->heard[0].localPosition, start);
    EXPECT_EQ(mover->transform()->localPosition(), start);

    // Linear progress: frame k shows k quarters of the offset, so the first frame stands at (2,
    // 1.5) and the fourth at (5, 0). Even at the full offset no end is announced yet.
    for (int k = 1; k <= 4; ++k) {
        rt.Frame(kFrame);
        EXPECT_TRUE(Near(mover->transform()->localPosition(), start + offset * (k / 4.0f))) << "frame " << k;
        EXPECT_EQ(probe->Count("EndedTranslationTransition"), 0) << "frame " << k;
    }
    rt.Frame(kFrame);  // the finishing step comes one frame after the end pose
    ASSERT_EQ(probe->Count("EndedTranslationTransition"), 1);
    // Four frames of movement plus the finishing one: 5 after the request.
    EXPECT_EQ(probe->heard.back().frame, requestFrame + 5);
    // Compared with == and not with a tolerance: the end pose must be the exact sum, or small
    // errors would pile up over repeated moves.
    EXPECT_EQ(probe->heard.back().localPosition, start + offset);
    EXPECT_EQ(mover->transform()->localPosition(), start + offset);
    // Parent at (10, 0), turned 90 and scaled 2: local (5, 0) is world (10, 10).
    EXPECT_TRUE(Near(mover->transform()->position(), {10, 10, 0}, 1e-4f));

    rt.RunFrames(3, kFrame);
    EXPECT_EQ(probe->Count("EndedTranslationTransition"), 1);  // one end per move
}

TEST_F(TransitionersTest, TranslationIgnoresRequestsWhileMovingAndAcceptsOnceDone) {
    Load(kMoverScene);
    GameObject* mover = Object("mover");
    auto* probe = mover->GetComponent<TransitionProbe>();
    const Vec3 start{1, 2, 0}, offset{2, 0, 0};

    TranslateBy(mover, offset, 0.5f);
    rt.RunFrames(2, kFrame);
    // Sent halfway through the first move. Had it been taken or queued, the object would show some
    // of the 8 units upwards in the checks below.
    TranslateBy(mover, {0, 8, 0}, 0.125f);  // different offset and length: still ignored
    EXPECT_EQ(probe->Count("StartTranslationTransition"), 1);
    // Frames 3 and 4 complete the move and frame 5 finishes it, after which requests are accepted
    // again.
    rt.RunFrames(3, kFrame);
    EXPECT_EQ(mover->transform()->localPosition(), start + offset);
    EXPECT_EQ(probe->Count("EndedTranslationTransition"), 1);

    TranslateBy(mover, {0, 8, 0}, 0.125f);
    EXPECT_EQ(probe->Count("StartTranslationTransition"), 2);
    // A length of 0.125 s is one frame of movement, and the second frame is the finishing step.
    // The object ends at (3, 10).
    rt.RunFrames(2, kFrame);
    EXPECT_EQ(mover->transform()->localPosition(), (start + offset + Vec3{0, 8, 0}));
}

TEST_F(TransitionersTest, EndReceiverCanStartTheNextMoveAtOnce) {
    Load(R"({"objects": [{"id": "track", "position": [0, 0],
      "components": [{"type": "TranslationTransitioner"},
                     {"type": "TransitionProbe", "bounces": 1, "bounceOffset": [-3, 0]}]}]})");
    GameObject* track = Object("track");
    auto* probe = track->GetComponent<TransitionProbe>();

    TranslateBy(track, {3, 0, 0}, 0.5f);
    rt.RunFrames(5, kFrame);
    // The end of the first leg started the second within the same step.
    ASSERT_EQ(probe->heard.size(), 3u);
    EXPECT_EQ(probe->heard[1].message, "EndedTranslationTransition");
    EXPECT_EQ(probe->heard[2].message, "StartTranslationTransition");
    EXPECT_EQ(probe->heard[2].frame, probe->heard[1].frame);
    // The second leg has been accepted but has not advanced, so the object still stands at the end
    // of the first.
    EXPECT_EQ(track->transform()->localPosition(), (Vec3{3, 0, 0}));

    // Two of the four frames of the way back: 3 - 3 * 0.5 = 1.5.
    rt.RunFrames(2, kFrame);
    EXPECT_TRUE(Near(track->transform()->localPosition(), {1.5f, 0, 0}));
    rt.RunFrames(3, kFrame);
    EXPECT_EQ(track->transform()->localPosition(), (Vec3{0, 0, 0}));
    EXPECT_EQ(probe->Count("EndedTranslationTransition"), 2);
}

// The angle is a signed amount to add to the starting z, not an angle to reach, and may exceed a
// full turn.
struct RotationCase {
    const char* label;
    Vec3 startEuler;
    float angle;
};

TEST(RotationTransitionerTest, EasesInByTheWholeAngleWithoutWrapping) {
    RegisterAll();
    const RotationCase cases[] = {
        {"past 360 from 350", {0, 0, 350}, 45},
        {"one and a quarter turns", {0, 0, 0}, 450},
        {"clockwise below zero", {0, 0, 10}, -90},
        {"x and y carried through", {20, 40, 0}, 90},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Runtime local;
        GameObject* go = local.CreateObject("turner");
        go->transform()->setLocalEulerAngles(c.startEuler);
        go->AddComponent<RotationTransitioner>();
        local.Frame(kFrame);

        go->SendMessage("RotateBy", MessageArg(c.angle));
        EXPECT_TRUE(SameAngle(go->transform()->localEulerAngles().z, c.startEuler.z));
        // The frames in between are what prove that nothing wraps. For 450 degrees, frame 2 must
        // show a quarter, 112.5; turning only the equivalent 90 would show 22.5 there and still
        // end at the same angle.
        for (int k = 1; k <= 4; ++k) {
            local.Frame(kFrame);
            float s = MathUtility::Quadratic(k / 4.0f);  // a quarter of the angle after 0.25 s
            EXPECT_TRUE(SameAngle(go->transform()->localEulerAngles().z, c.startEuler.z + c.angle * s))
                << "frame " << k;
        }
        // The finishing step must leave the end pose alone. For 350 + 45 the sum is 395, which
        // reads back as 35, and x and y have to come out as they went in.
        local.Frame(kFrame);
        Vec3 e = go->transform()->localEulerAngles();
        EXPECT_TRUE(SameAngle(e.z, c.startEuler.z + c.angle));
        EXPECT_NEAR(e.x, c.startEuler.x, 1e-3);
        EXPECT_NEAR(e.y, c.startEuler.y, 1e-3);
    }
}

TEST_F(TransitionersTest, HoldingRotateGivesOneIncrementAfterAnother) {
    GameObject* go = rt.CreateObject("turner");
    go->AddComponent<RotationTransitioner>();
    rt.Frame(kFrame);
    // A held button sends every frame; each rotation takes four frames and one to finish.
    for (int k = 0; k < 10; ++k) {
        // Of the ten requests only those at k = 0 and k = 5 are accepted. The first turn moves in
        // frames 1 to 4 and finishes in frame 5, so the sixth request is the first to find the
        // component idle; the second turn fills frames 6 to 10.
        go->SendMessage("RotateBy", MessageArg(90.0f));
        rt.Frame(kFrame);
    }
    EXPECT_TRUE(SameAngle(SignedZ(go->transform()), 180));
    rt.RunFrames(6, kFrame);  // nothing was queued
    EXPECT_TRUE(SameAngle(SignedZ(go->transform()), 180));
}

// `turn` is the signed way expected from start to target. Checking the end angle alone could not
// tell -20 from +340.
struct TransformCase {
    const char* label;
    float startZ, targetZ, turn;
};

TEST(TransformTransitionerTest, ReachesTheTargetPoseTurningTheShorterWay) {
    RegisterAll();
    const TransformCase cases[] = {
        {"down through zero", 10, 350, -20},
        {"up through zero", 350, 10, 20},
        {"half a turn goes counter-clockwise", 0, 180, 180},
        {"half a turn from 90", 90, 270, 180},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Runtime local;
        test::TempProject files;
        files.WriteScenes({R"({"objects": [
          {"id": "hopper", "position": [0, 1], "rotation": [30, 0, )" + std::to_string(c.startZ) + R"(],
           "components": [{"type": "TransformTransitioner"}, {"type": "TransitionProbe"}]},
          {"id": "spot", "position": [4, -3, 2], "rotation": )" + std::to_string(c.targetZ) + "}]}"});
        ASSERT_NE(InstallLevelData(local, files.root()), nullptr);
        local.scenes().Load(0);
        local.Frame(kFrame);
        GameObject* hopper = local.Find("hopper");
        Transform* spot = local.Find("spot")->transform();
        auto* tt = hopper->GetComponent<TransformTransitioner>();
        auto* probe = hopper->GetComponent<TransitionProbe>();
        const Vec3 start{0, 1, 0}, end{4, -3, 2};

        ASSERT_TRUE(tt->TransitionTo(spot));
        EXPECT_EQ(probe->Count("OnTransitionStart"), 1);
        EXPECT_TRUE(Near(hopper->transform()->position(), start));
        EXPECT_NEAR(hopper->transform()->eulerAngles().x, 0, 1e-3);  // x and y drop to 0 at once

        spot->setPosition({-50, -50, 0});  // the end pose was taken at the request
        spot->setEulerAngles({0, 0, c.targetZ + 90});
        // Halfway in time is a quarter of the way with quadratic easing: position (1, 0, 0.5), and
        // for 10 to 350 an angle of 10 - 5 = 5. In the half-turn case from 0 the angle must be
        // +45, where turning clockwise would give -45.
        local.RunFrames(2, kFrame);
        EXPECT_TRUE(Near(hopper->transform()->position(), start + (end - start) * 0.25f));
        EXPECT_TRUE(SameAngle(hopper->transform()->eulerAngles().z, c.startZ + c.turn * 0.25f));
        EXPECT_FALSE(tt->TransitionTo(spot));  // busy: refused, nothing changes
        EXPECT_EQ(probe->Count("OnTransitionStart"), 1);

        // Frames 3 and 4 bring the object to the end pose, but the end message waits for the
        // finishing step.
        local.RunFrames(2, kFrame);
        EXPECT_EQ(probe->Count("OnTransitionEnd"), 0);
        local.Frame(kFrame);
        ASSERT_EQ(probe->Count("OnTransitionEnd"), 1);
        // The hopper has no parent, so the local position the probe recorded is also its world
        // position.
        EXPECT_TRUE(Near(probe->heard.back().localPosition, end));
        EXPECT_TRUE(SameAngle(hopper->transform()->eulerAngles().z, c.targetZ));
    }
}

TEST_F(TransitionersTest, TransformEndReceiverCanStartTheNextTransition) {
    Load(R"({"objects": [
      {"id": "hopper", "components": [{"type": "TransformTransitioner", "duration": 0.25},
                                      {"type": "TransitionProbe", "next": "b"}]},
      {"id": "a", "position": [1, 0]}, {"id": "b", "position": [1, 1], "rotation": 90}]})");
    GameObject* hopper = Object("hopper");
    auto* probe = hopper->GetComponent<TransitionProbe>();
    ASSERT_TRUE(hopper->GetComponent<TransformTransitioner>()->TransitionTo(Object("a")->transform()));
    rt.RunFrames(3, kFrame);  // two frames at 0.25 s, then the finishing step
    // True only if the transitioner was already idle when it announced its end.
    EXPECT_TRUE(probe->nextAccepted);
    EXPECT_EQ(probe->Count("OnTransitionStart"), 2);
    // The second transition needs the same three frames: two of movement at 0.25 s and one to
    // finish.
    rt.RunFrames(3, kFrame);
    EXPECT_TRUE(Near(hopper->transform()->position(), {1, 1, 0}));
    EXPECT_TRUE(SameAngle(hopper->transform()->eulerAngles().z, 90));
    EXPECT_EQ(probe->Count("OnTransitionEnd"), 2);
}

TEST_F(TransitionersTest, TransitionToWithoutATargetThrowsAndStaysIdle) {
    GameObject* go = rt.CreateObject("hopper");
    auto* tt = go->AddComponent<TransformTransitioner>();
    GameObject* spot = rt.CreateObject("spot");
    rt.Frame(kFrame);
    EXPECT_THROW(tt->TransitionTo(nullptr), std::invalid_argument);
    // Accepted, which shows that the rejected call did not leave the component marked as busy.
    EXPECT_TRUE(tt->TransitionTo(spot->transform()));
}

// Zero and negative lengths: the pose goes straight to the end, never through 0/0, and the
// next step finishes as usual. A negative length is bad level data and is reported.
struct ShortCase {
    const char* label;
    float duration;
    int errors;
};

// One transitioner kind: how to set it up with a length, how to ask for the n-th move (each
// goes a step further), and whether the object shows the n-th end pose.
struct Kind {
    // Lets one loop run the same checks on all three transitioners. `announcesEnd` is false for
    // rotation, for which the probe hears no end message.
    const char* name;
    bool announcesEnd;
    std::function<void(GameObject*, float duration)> setup;
    std::function<void(GameObject*, int n, float duration)> request;
    std::function<bool(GameObject*, int n)> atEnd;
};

TEST(ShortTransitionTest, ZeroLengthShowsTheEndPoseAndFinishesInTheNextStep) {
    RegisterAll();
    const ShortCase lengths[] = {{"zero", 0.0f, 0}, {"negative", -1.0f, 1}};
    // Translation and rotation requests are relative, so repeating the same one gives the n-th
    // pose and n goes unused. A transform transition aims at an absolute pose, so its request
    // first moves the spot to the n-th place.
    const Kind kinds[] = {
        {"translation", true,
         [](GameObject* go, float) { go->AddComponent<TranslationTransitioner>(); },
         [](GameObject* go, int, float d) { TranslateBy(go, {2, 3, 0}, d); },
         [](GameObject* go, int n) { return go->transform()->localPosition() == Vec3{2.0f * n, 3.0f * n, 0}; }},
        {"rotation", false,
         [](GameObject* go, float d) { go->AddComponent<RotationTransitioner>()->duration = d; },
         [](GameObject* go, int, float) { go->SendMessage("RotateBy", MessageArg(90.0f)); },
         [](GameObject* go, int n) { return bool(SameAngle(SignedZ(go->transform()), 90.0f * n)); }},
        {"transform", true,
         [](GameObject* go, float d) {
             go->AddComponent<TransformTransitioner>()->duration = d;
             // Created during setup so that each request can find it by name and move it again.
             go->runtime().CreateObject("spot");
         },
         [](GameObject* go, int n, float) {
             Transform* spot = go->runtime().Find("spot")->transform();
             spot->setPosition({2.0f * n, 3.0f * n, 0});
             spot->setEulerAngles({0, 0, 90.0f * n});
             go->GetComponent<TransformTransitioner>()->TransitionTo(spot);
         },
         [](GameObject* go, int n) {
             return bool(Near(go->transform()->position(), {2.0f * n, 3.0f * n, 0})) &&
                    bool(SameAngle(SignedZ(go->transform()), 90.0f * n));
         }},
    };
    for (const auto& kind : kinds)
        for (const auto& len : lengths) {
            SCOPED_TRACE(std::string(kind.name) + ", " + len.label);
            Runtime rt;
            // A new capture for each case, so errors from an earlier case are not counted in this
            // one.
            LogCapture lines;
            GameObject* go = rt.CreateObject("element");
            auto* probe = go->AddComponent<TransitionProbe>();
            kind.setup(go, len.duration);
            rt.Frame(kFrame);
            // Each case has a single kind of transitioner, so adding the two counts works for
            // whichever end message it uses.
            auto ends = [&] { return probe->Count("EndedTranslationTransition") + probe->Count("OnTransitionEnd"); };

            kind.request(go, 1, len.duration);
            Vec3 p = go->transform()->position();
            Quat q = go->transform()->rotation();
            // Dividing elapsed time by a zero length would give 0/0, a NaN that spreads into
            // position and rotation.
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(q.z) && std::isfinite(q.w));
            EXPECT_TRUE(kind.atEnd(go, 1));
            EXPECT_EQ(lines.Count(LogLevel::Error), len.errors);
            // The pose is already at the end here, yet the end is not announced inside the
            // request. A sender can therefore rely on its call returning before the end message
            // arrives.
            EXPECT_EQ(ends(), 0);

            rt.Frame(kFrame);
            EXPECT_TRUE(kind.atEnd(go, 1));
            EXPECT_EQ(ends(), kind.announcesEnd ? 1 : 0);

            // Idle again: the next request is accepted.
            kind.request(go, 2, len.duration);
            // One frame is enough to finish the second move too. Had the first one left the
            // component busy, the pose would still be the first end pose and the count would not
            // reach 2.
            rt.Frame(kFrame);
            EXPECT_TRUE(kind.atEnd(go, 2));
            EXPECT_EQ(ends(), kind.announcesEnd ? 2 : 0);
        }
}

}  // namespace
