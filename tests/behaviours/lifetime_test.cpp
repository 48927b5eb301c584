// Countdowns, fades, sound- and particle-bound lifetimes, survival and pausing, on the game clock.
// Frames of 1/4 s keep every time exact.
#include <gtest/gtest.h>

#include "behaviours_fixture.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/render/sprite_renderer.h"

using namespace glint;
using namespace glint::test;

namespace {

class Lifetime : public BehavioursTest {
protected:
    // Each call advances n frames of 0.25 s; a quarter has an exact binary value, so four frames
    // add up to exactly 1 s and a check can sit right on the boundary.
    void Quarter(int n = 1) { rt.RunFrames(n, 0.25f); }
    // Still in the scene and shown?
    bool Shown(const std::string& name) const {
        // Object also finds inactive objects, so a destroyed object gives null here while a hidden
        // one is ruled out by activeInHierarchy.
        GameObject* go = Object(name);
        return go && go->activeInHierarchy();
    }
};

struct CountdownCase {
    const char* type;
    bool destroys;  // else deactivates
};

// The tests below run once per countdown type, and the parameter supplies both the component to
// build and the outcome to expect.
class Countdowns : public Lifetime, public ::testing::WithParamInterface<CountdownCase> {
protected:
    // Hides the fixture's Open and builds a one-object scene. `extra` is pasted into the component
    // list right after the countdown, so it must start with a comma. No duration is written, so
    // the component's own default applies, which the tests expect to be 1 s.
    void Open(const std::string& extra = "") {
        Lifetime::Open({Scene({std::string(R"({"id": "flash", "components": [{"type": ")") + GetParam().type + R"("})" +
                               extra + "]}"})});
    }
    void ExpectGone() {
        EXPECT_FALSE(Shown("flash"));
        // Comparing the two booleans checks both directions: a destroying type must leave no
        // object, and a deactivating type must leave one that is merely hidden.
        EXPECT_EQ(Object("flash") == nullptr, GetParam().destroys);
    }
};

TEST_P(Countdowns, ActAfterTheDurationFromEnabling) {
    Open();
    // Three frames reach 0.75 s, short of the end; the fourth lands on exactly 1 s.
    Quarter(3);
    EXPECT_TRUE(Shown("flash"));
    Quarter();
    ExpectGone();
}

TEST_P(Countdowns, ADeactivationStopsTheCountAndTheNextActivationRestartsIt) {
    Open();
    Quarter(2);
    Object("flash")->SetActive(false);  // by something else, half-way
    // With the 0.5 s already counted, this further second would bring a countdown that kept
    // running to 1.5 s, past its end.
    Quarter(4);
    EXPECT_NE(Object("flash"), nullptr) << "a stopped countdown does nothing";
    Object("flash")->SetActive(true);
    // If the first 0.5 s were carried over, the object would be gone at the second of these three
    // frames.
    Quarter(3);
    EXPECT_TRUE(Shown("flash")) << "a full second from the new activation";
    Quarter();
    ExpectGone();
}

TEST_P(Countdowns, StandStillWhileTheGameIsPaused) {
    Open(R"(, {"type": "PauseOnEnable"})");
    // Ten seconds of frames pass, ten times the duration, but at a time scale of 0 they add
    // nothing to the game clock.
    Quarter(40);
    EXPECT_TRUE(Shown("flash"));
    Time::timeScale = 1;
    Quarter(4);
    ExpectGone();
}

// The component name becomes the test name suffix, so it must be unique and hold only characters
// GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(Types, Countdowns,
                         ::testing::Values(CountdownCase{"DestroyAfterTime", true}, CountdownCase{"DisableAfterTime", false}),
                         [](const auto& info) { return std::string(info.param.type); });

TEST_F(Lifetime, DurationComesFromTheLevelData) {
    Open({Scene({R"({"id": "flash", "components": [{"type": "DisableAfterTime", "duration": 0.5}]})"})});
    Quarter();
    EXPECT_TRUE(Shown("flash"));
    Quarter();
    EXPECT_FALSE(Shown("flash"));
}

TEST_F(Lifetime, SpriteFadeOutFallsLinearlyFromOneAndKeepsFalling) {
    Open({Scene({R"({"id": "ghost", "components": [{"type": "SpriteRenderer", "sprite": "box", "color": [0.2, 0.4, 0.6, 0.3]},
                    {"type": "SpriteFadeOut", "duration": 2}]})"})});
    auto* renderer = Get<SpriteRenderer>("ghost");
    // `frame` is the length of the next frame, not the total time. The totals are 0.5, 2 and 3 s
    // of a 2 s fade, so 1 - total / 2 gives 0.75, 0 and -0.5: alpha is not clamped, and the 0.3
    // from the level data is replaced.
    struct Point {
        float frame;
        float alpha;
    };
    for (Point p : {Point{0.5f, 0.75f}, Point{1.5f, 0.0f}, Point{1.0f, -0.5f}}) {
        rt.Frame(p.frame);
        EXPECT_FLOAT_EQ(renderer->color.a, p.alpha) << "at " << Time::time << " s";
        EXPECT_FLOAT_EQ(renderer->color.r, 0.2f);
        EXPECT_FLOAT_EQ(renderer->color.b, 0.6f);
    }
    EXPECT_TRUE(Shown("ghost")) << "fading never hides the object";

    Object("ghost")->SetActive(false);
    Object("ghost")->SetActive(true);
    rt.Frame(0.5f);
    EXPECT_FLOAT_EQ(renderer->color.a, 0.75f) << "enabling again restarts the fade";
}

TEST_F(Lifetime, DestroyAfterAudioPlaysWaitsForTheSound) {
    Open({Scene({R"({"id": "quiet", "components": [{"type": "AudioSource", "clip": "bounce", "playOnAwake": false},
                    {"type": "DestroyAfterAudioPlays"}]})",
                 R"({"id": "loud", "components": [{"type": "AudioSource", "clip": "launch"}, {"type": "DestroyAfterAudioPlays"}]})"})});
    float length = Get<AudioSource>("loud")->clip->length();
    ASSERT_GT(length, 0.1f);
    Step();
    EXPECT_EQ(Object("quiet"), nullptr) << "not playing by its first frame: destroyed at once";
    ASSERT_NE(Object("loud"), nullptr);
    // One frame has already run, so this stops about a frame before the end of the clip, and the 4
    // frames after it pass the end. A clip of 0.51 s gives 25 - 2 = 23, checked at 24 frames (0.48
    // s) and again at 28 (0.56 s). The length check above keeps the count positive.
    int frames = static_cast<int>(length / kStep) - 2;
    Step(frames);
    EXPECT_NE(Object("loud"), nullptr);
    Step(4);
    EXPECT_EQ(Object("loud"), nullptr);
}

// The parameter is the value of disableOnly: true hides the object, false destroys it.
class ParticleEnd : public Lifetime, public ::testing::WithParamInterface<bool> {};

TEST_P(ParticleEnd, RemovesOrHidesTheObjectOnceTheParticlesHaveStopped) {
    bool disableOnly = GetParam();
    Open({Scene({std::string(R"({"id": "puff", "components": [
        {"type": "ParticleSystem", "duration": 0.2, "burstCount": 3, "startLifetime": 0.3},
        {"type": "ParticleSystemAutoDestruct", "disableOnly": )") + (disableOnly ? "true" : "false") + "}]}"})});
    // Ten frames are 0.2 s, when the burst's particles still have part of their 0.3 s to live; the
    // 40 frames after that reach 1 s, well past the 0.5 s of duration plus lifetime.
    Step(10);
    EXPECT_TRUE(Shown("puff")) << "particles still alive";
    Step(40);
    EXPECT_FALSE(Shown("puff"));
    EXPECT_EQ(Object("puff") != nullptr, disableOnly);
}

INSTANTIATE_TEST_SUITE_P(Modes, ParticleEnd, ::testing::Bool(),
                         [](const auto& info) { return info.param ? std::string("DisableOnly") : std::string("Destroy"); });

TEST_F(Lifetime, UnpauseOnDisableResumesAtExactlyOne) {
    Open({Scene({R"({"id": "menu", "components": [{"type": "PauseOnEnable"}]})",
                 R"({"id": "dialog", "components": [{"type": "UnpauseOnDisable"}]})"})});
    Step();
    EXPECT_EQ(Time::timeScale, 0);
    Object("dialog")->SetActive(false);
    EXPECT_EQ(Time::timeScale, 1) << "hiding the second resumes the game while the first is shown";
    // A scale other than 0 or 1 shows that disabling sets 1 outright instead of restoring an
    // earlier value. The dialog has to be enabled again first, or there would be no second
    // disable.
    Time::timeScale = 0.5f;
    Object("dialog")->SetActive(true);
    Object("dialog")->SetActive(false);
    EXPECT_EQ(Time::timeScale, 1);
}

TEST_F(Lifetime, UnpauseOnDisableLeavesTheClockToAnyOtherHolder) {
    Open({Scene({R"({"id": "menu", "components": [{"type": "PauseOnEnable"}]})",
                 R"({"id": "dialog", "components": [{"type": "UnpauseOnDisable"}]})"})});
    Step();
    rt.clock().Hold(PauseReason::Card, true);
    Object("dialog")->SetActive(false);
    EXPECT_EQ(Time::timeScale, 0) << "a first-time card still holds the clock";
    rt.clock().Hold(PauseReason::Card, false);
    EXPECT_EQ(Time::timeScale, 1);
    // Two holds for the same reason are undone by a single release.
    rt.clock().Hold(PauseReason::Menu, true);
    rt.clock().Hold(PauseReason::Menu, true);
    rt.clock().Hold(PauseReason::Menu, false);
    EXPECT_EQ(Time::timeScale, 1) << "a reason is held or not, never counted";
}

TEST_F(Lifetime, AnImmortalObjectKeepsItsComponentsAndChildrenAcrossALoad) {
    Open({Scene({R"({"id": "music", "components": [{"type": "AudioSource", "clip": "music"}, {"type": "ImmortalBehavior"}],
                    "children": [{"id": "note"}]})",
                 R"({"id": "plain"})"}),
          Scene({R"({"id": "next"})"})});
    Step();
    // The load is complete only after the next frame, hence the Step before the checks. "plain"
    // and "next" prove that the old scene really went and the new one came.
    rt.scenes().LoadAsync(1);
    Step();
    ASSERT_EQ(rt.scenes().activeIndex(), 1);
    ASSERT_NE(Object("music"), nullptr);
    EXPECT_NE(Get<AudioSource>("music"), nullptr);
    EXPECT_TRUE(Get<AudioSource>("music")->isPlaying());
    EXPECT_NE(Object("note"), nullptr);
    EXPECT_EQ(Object("plain"), nullptr);
    EXPECT_NE(Object("next"), nullptr);
}

TEST_F(Lifetime, AnImmortalChildOutlivesTheSceneAloneWhereItStood) {
    Open({Scene({R"({"id": "holder", "position": [3, 1], "children": [
                    {"id": "music", "position": [1, 0], "components": [{"type": "ImmortalBehavior"}],
                     "children": [{"id": "note"}]},
                    {"id": "sibling"}]})"}),
          Scene({R"({"id": "next"})"})});
    Step();
    rt.scenes().LoadAsync(1);
    Step();
    ASSERT_EQ(rt.scenes().activeIndex(), 1);
    ASSERT_NE(Object("music"), nullptr);
    EXPECT_EQ(Object("music")->transform()->parent(), nullptr);
    // The holder's (3, 1) plus the child's local (1, 0) gives (4, 1), now held without a parent.
    ExpectNear(Object("music")->transform()->position(), {4, 1, 0});
    EXPECT_NE(Object("note"), nullptr) << "its own children stay with it";
    EXPECT_EQ(Object("holder"), nullptr) << "the parent goes with its scene";
    EXPECT_EQ(Object("sibling"), nullptr);
}

TEST_F(Lifetime, DetachFromParentLiftsTheObjectKeepingItsWorldPlacement) {
    Open({Scene({R"({"id": "holder", "position": [3, 1], "rotation": 90, "scale": 2,
                    "children": [{"id": "free", "position": [1, 0], "components": [{"type": "DetachFromParent"}]}]})"})});
    Transform* free = Object("free")->transform();
    // Read while the parent is still attached, as the reference for the placement after detaching.
    Vec3 position = free->position();
    Step();
    EXPECT_EQ(free->parent(), nullptr);
    ExpectNear(free->position(), position);
    // The local (1, 0) is scaled by 2 to (2, 0), turned 90 degrees to (0, 2) and moved by (3, 1)
    // to (3, 3). The child has no rotation or scale of its own, so the 90 degrees and the 2
    // checked below are taken over from the parent.
    ExpectNear(position, {3, 3, 0});
    EXPECT_NEAR(free->eulerAngles().z, 90, 1e-3);
    ExpectNear(free->localScale(), {2, 2, 1});
}

}  // namespace
