// Enablers, disablers, detachers, sounds and the sprite swap, driven by real contacts, trigger
// passes and scripted touches.
#include <gtest/gtest.h>

#include <cmath>

#include "behaviours_fixture.h"
#include "platform/audio/audio_source.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "support/case_name.h"

using namespace glint;
using namespace glint::test;

namespace {

// Drives components that react to contacts, trigger passes and touches, and checks what they did
// to an object, a sound or a sprite. A test builds its level from JSON text, steps so that the
// components are prepared, causes the moment and reads the result. The fixture's moves act on an
// object called ball, so a level that uses them must hold one. Case tables name the component as
// text and, where the moment varies, carry a pointer to the move that causes it.
class Reactions : public BehavioursTest {
public:
    // The ball flies into the 2x2 box at the origin and bounces off it.
    void Hit() {
        // Putting the ball back first lets a test call Hit twice, as the detachers do. The ball is
        // not looked up again after the last steps, so a reaction may destroy it on the way.
        Object("ball")->transform()->setPosition({3, 0});
        Step();
        Get<Rigidbody2D>("ball")->setVelocity({-10, 0});
        Step(25);
    }
    // Callers read the outcome right after Enter or Leave without a step of their own, so these
    // moves must also run the physics that reports the pass.
    void Enter() { MoveTo("ball", {0, 0}); }
    void Leave() { MoveTo("ball", {6, 0}); }
    void Pass() {
        Enter();
        Leave();
    }
};

// --- enablers -----------------------------------------------------------------------------

struct EnablerCase {
    const char* type;
    // Read by the enablers only; the detacher cases pass false and ignore it.
    bool hiddenAtCreation;  // else at the first frame
    bool trigger;
    // Null stands for switching off: Enablers deactivate the whole object, Detachers disable just
    // the component.
    void (Reactions::*moment)();
};

class Enablers : public Reactions, public ::testing::WithParamInterface<EnablerCase> {
protected:
    void Open(const EnablerCase& c) {
        std::string enabler = std::string(R"({"type": ")") + c.type + R"(", "target": "prize"})";
        Reactions::Open({Scene({Box("zone", enabler, c.trigger), Ball("ball"), R"({"id": "prize"})"})});
    }
    void Moment(const EnablerCase& c) {
        if (c.moment)
            (this->*c.moment)();
        else
            Object("zone")->SetActive(false);  // EnableTargetOnDisable
    }
};

// The first check separates two preparation times: the prize is already inactive once the level is
// open, or it is still active and goes inactive in the first step. After that step both kinds must
// agree.
TEST_P(Enablers, HideTheTargetWhenPreparedAndShowItAtTheirMoment) {
    const auto& c = GetParam();
    Open(c);
    EXPECT_EQ(Object("prize")->activeSelf(), !c.hiddenAtCreation) << "before the first frame";
    Step();
    EXPECT_FALSE(Object("prize")->activeSelf());
    Moment(c);
    EXPECT_TRUE(Object("prize")->activeSelf());
}

// The extra step completes the destruction, so the enabler meets a target that is gone and not one
// merely marked for removal. It has to do nothing and log no error.
TEST_P(Enablers, SkipATargetDestroyedMeanwhile) {
    const auto& c = GetParam();
    Open(c);
    Step();
    rt.Destroy(Object("prize"));
    Step();
    Moment(c);
    EXPECT_EQ(Object("prize"), nullptr);
    EXPECT_EQ(Errors(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Types, Enablers,
    ::testing::Values(EnablerCase{"EnableTargetOnDisable", false, false, nullptr},
                      EnablerCase{"EnableTargetOnHit", false, false, &Reactions::Hit},
                      EnablerCase{"EnableTargetOnTriggerEnter2D", true, true, &Reactions::Enter},
                      EnablerCase{"EnableTargetOnTriggerExit", true, true, &Reactions::Pass}),
    [](const auto& info) { return std::string(info.param.type); });

// The probe counts the announcements, which go to the zone's own components. The source has
// playOnAwake off, so if it plays, the announcement started it.
TEST_F(Reactions, TriggerExitEnablerAnnouncesOnlyATargetItReallyShowed) {
    Open({Scene({Box("zone", R"({"type": "EnableTargetOnTriggerExit", "target": "prize"}, {"type": "MomentProbe"},
                                {"type": "AudioSource", "clip": "bounce", "playOnAwake": false},
                                {"type": "PlayAudioOnTargetEnabled"})",
                     true),
                 Ball("ball"), R"({"id": "prize"})"})});
    Step();
    auto* probe = Get<MomentProbe>("zone");
    Enter();
    EXPECT_FALSE(Object("prize")->activeSelf()) << "entering does nothing";
    Leave();
    EXPECT_TRUE(Object("prize")->activeSelf());
    EXPECT_EQ(probe->targetEnabled, 1);
    EXPECT_TRUE(Get<AudioSource>("zone")->isPlaying()) << "the sound player on the same object hears it";

    Enter();
    Leave();
    EXPECT_EQ(probe->targetEnabled, 1) << "the target was already shown";

    // Hiding the prize by hand makes the next pass a real change again, so the count goes from 1
    // to 2. An enabler that worked only once would stay at 1.
    Object("prize")->SetActive(false);
    Enter();
    Leave();
    EXPECT_EQ(probe->targetEnabled, 2);
}

// --- disablers and destroyers ---------------------------------------------------------------

TEST_F(Reactions, ABonusLikeObjectIsDeactivatedWhenABodyPassesItsTrigger) {
    Open({Scene({Box("bonus", R"({"type": "DisableOnTrigger"})", true), Ball("ball", "", "[0, 6]")})});
    Step();
    Get<Rigidbody2D>("ball")->setVelocity({0, -10});
    // The ball must travel more than 7 units, from y 6 to below the box's lower edge at y -1. At
    // about 10 units a second that takes 0.7 seconds, which these steps have to cover.
    Step(60);
    EXPECT_FALSE(Object("bonus")->activeSelf());
    EXPECT_LT(Object("ball")->transform()->position().y, -1) << "a trigger does not stop the body";
}

// The flags are read after Enter and then after Leave. DisableOnTrigger gives false twice, as
// leaving does not bring the object back; DisableOnTriggerExit2D gives true, then false.
struct PassCase {
    const char* components;
    bool activeAfterEnter;
    bool activeAfterExit;
};

class TriggerDisablers : public Reactions, public ::testing::WithParamInterface<PassCase> {};

TEST_P(TriggerDisablers, DeactivateTheirObjectAtTheirMoment) {
    const auto& c = GetParam();
    Open({Scene({Box("zone", c.components, true), Ball("ball")})});
    Step();
    Enter();
    EXPECT_EQ(Object("zone")->activeSelf(), c.activeAfterEnter);
    Leave();
    EXPECT_EQ(Object("zone")->activeSelf(), c.activeAfterExit);
}

INSTANTIATE_TEST_SUITE_P(Types, TriggerDisablers,
                         ::testing::Values(PassCase{R"({"type": "DisableOnTrigger"})", false, false},
                                           PassCase{R"({"type": "DisableOnTriggerExit2D"})", true, false}),
                         [](const auto& info) { return glint::test::CaseName(info.param.components).substr(4); });

// The second pass is the real test: with the collider still on, the probe would count 2 entries.
// The count of 1 also shows that the first entry reached the probe beside TriggerOnce.
TEST_F(Reactions, TriggerOnceSwitchesTheColliderOffAfterTheFirstEntry) {
    Open({Scene({Box("zone", R"({"type": "TriggerOnce"}, {"type": "MomentProbe"})", true), Ball("ball")})});
    Step();
    Enter();
    Leave();
    Enter();
    Leave();
    auto* probe = Get<MomentProbe>("zone");
    EXPECT_EQ(probe->triggerEnters, 1);
    EXPECT_FALSE(Get<Collider2D>("zone")->enabled());
    EXPECT_TRUE(Object("zone")->activeSelf());
}

// NotSet pairs a missing setting with an untagged ball, which catches a component that takes
// "nothing set" to mean "match the untagged".
struct TagCase {
    const char* name;
    const char* tagToDisable;  // nullptr: not set
    const char* ballTag;
    bool disabled;
};

class DisableOther : public Reactions, public ::testing::WithParamInterface<TagCase> {};

TEST_P(DisableOther, DeactivatesOnlyAnExactTagMatch) {
    const auto& c = GetParam();
    std::string comp = c.tagToDisable ? std::string(R"({"type": "DisableOtherOnCollide", "tagToDisable": ")") + c.tagToDisable + "\"}"
                                      : R"({"type": "DisableOtherOnCollide"})";
    std::string ball = Ball("ball");
    // Splices the tag into the finished text just before the position member. The text must
    // contain one: otherwise find returns npos and insert throws std::out_of_range.
    ball.insert(ball.find("\"position\""), std::string(R"("tag": ")") + c.ballTag + "\", ");
    Open({Scene({Box("wall", comp, false), ball})});
    Step();
    Hit();
    EXPECT_EQ(Object("ball")->activeSelf(), !c.disabled);
    EXPECT_TRUE(Object("wall")->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Tags, DisableOther,
                         ::testing::Values(TagCase{"Match", "Player", "Player", true},
                                           TagCase{"OtherTag", "Player", "Untagged", false},
                                           TagCase{"CaseDiffers", "player", "Player", false},
                                           TagCase{"NotSet", nullptr, "Untagged", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Reactions, DestroyOtherOnCollideRemovesTheHitter) {
    Open({Scene({Box("wall", R"({"type": "DestroyOtherOnCollide"})", false), Ball("ball")})});
    Step();
    Hit();
    EXPECT_EQ(Object("ball"), nullptr);
    EXPECT_NE(Object("wall"), nullptr);
}

TEST_F(Reactions, DisableOnTapHidesItsObjectWhenAnyTouchEnds) {
    Open({Scene({kCamera, R"({"id": "hint", "position": [0, 5], "components": [{"type": "DisableOnTap"}]})"})});
    // Frames count from the first step: the press comes in the second and the release in the
    // fifth. Four steps end with the finger still down, and the single step after them delivers
    // the release.
    Input().Down(2, 0, {-8, -8}, PointSpace::World).Up(5, 0);  // far from the object
    Step(4);
    EXPECT_TRUE(Object("hint")->activeSelf()) << "pressing and holding is not enough";
    Step();
    EXPECT_FALSE(Object("hint")->activeSelf());
}

// --- detachers --------------------------------------------------------------------------------

constexpr const char* kChild = R"({"id": "part", "position": [1, 0], "rotation": 10, "scale": 0.5})";

class Detachers : public Reactions, public ::testing::WithParamInterface<EnablerCase> {
protected:
    // The turned and doubled zone makes the child's local and world placement differ. Its local
    // (1, 0) becomes (2, 0) by scale and (0, 2) by the turn, its angle 10 + 90 = 100, and its
    // scale in x and y 0.5 * 2 = 1. A detach that kept the local values would end at (1, 0), 10
    // and 0.5.
    void Open(const EnablerCase& c) {
        std::string detacher = std::string(R"({"type": ")") + c.type + R"(", "child": "part"})";
        Reactions::Open({Scene({Box("zone", detacher, c.trigger, kChild), Ball("ball")})});
        GameObject* zone = Object("zone");
        zone->transform()->setPosition({0, 0});
        zone->transform()->setEulerAngles({0, 0, 90});
        // Doubling also moves the box's edge from x 1 to x 2, still short of the ball's start at x
        // 3 in Hit.
        zone->transform()->setLocalScale({2, 2, 1});
    }
    Component* Detacher(const EnablerCase& c) const {
        for (auto& comp : Object("zone")->components())
            if (comp->type().name() == c.type) return comp.get();
        return nullptr;
    }
    void Moment(const EnablerCase& c) {
        if (c.moment)
            (this->*c.moment)();
        else
            Detacher(c)->setEnabled(false);
    }
};

TEST_P(Detachers, LiftTheChildOnceKeepingItsWorldPlacement) {
    const auto& c = GetParam();
    Open(c);
    Step();
    Transform* part = Object("part")->transform();
    Vec3 position = part->position();
    float angle = part->eulerAngles().z;
    Vec3 scale = part->lossyScale();
    Moment(c);
    ASSERT_EQ(part->parent(), nullptr);
    ExpectNear(part->position(), position);
    EXPECT_NEAR(part->eulerAngles().z, angle, 1e-3);
    ExpectNear(part->lossyScale(), scale);

    // Put back, a second moment leaves it where it is: the child was forgotten.
    part->SetParent(Object("zone")->transform());
    // The first moment left DetachChildOnDisable off, and it must be on again before the second
    // can switch it off. The other two types are still enabled.
    Detacher(c)->setEnabled(true);
    Moment(c);
    EXPECT_EQ(part->parent(), Object("zone")->transform());
}

INSTANTIATE_TEST_SUITE_P(
    Types, Detachers,
    ::testing::Values(EnablerCase{"DetachChildOnDisable", false, false, nullptr},
                      EnablerCase{"DetachChildOnHit", false, false, &Reactions::Hit},
                      EnablerCase{"DetachChildOnTriggerEnter2D", false, true, &Reactions::Enter}),
    [](const auto& info) { return std::string(info.param.type); });

// --- sounds and sprites ------------------------------------------------------------------------

struct SoundCase {
    const char* type;
    bool trigger;
    bool playsOnEnter;  // for trigger cases; contacts play on the hit
};

class Sounds : public Reactions, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(Sounds, PlayTheirObjectsSourceAtTheirMoment) {
    const auto& c = GetParam();
    std::string comps = std::string(R"({"type": "AudioSource", "clip": "bounce", "playOnAwake": false}, {"type": ")") + c.type + "\"}";
    Open({Scene({Box("zone", comps, c.trigger), Ball("ball")})});
    Step();
    auto* source = Get<AudioSource>("zone");
    if (!c.trigger) {
        Object("ball")->transform()->setPosition({3, 0});
        Step();
        Get<Rigidbody2D>("ball")->setVelocity({-10, 0});
        // The same flight as Hit, but it stops at the first frame in which the source plays. A
        // clip that ended within the 25 steps would be missed by a check after Hit.
        for (int i = 0; i < 25 && !source->isPlaying(); ++i) Step();
        EXPECT_TRUE(source->isPlaying());
        return;
    }
    Enter();
    EXPECT_EQ(source->isPlaying(), c.playsOnEnter);
    // Clears whatever the entry started, so the next check sees the exit alone.
    source->Stop();
    Leave();
    EXPECT_EQ(source->isPlaying(), !c.playsOnEnter);
}

INSTANTIATE_TEST_SUITE_P(Types, Sounds,
                         ::testing::Values(SoundCase{"PlayAudioOnHit", false, false},
                                           SoundCase{"PlayAudioOnTriggerExit2D", true, false}),
                         [](const auto& info) { return std::string(info.param.type); });

TEST_F(Reactions, PlayAudioOnTapPlaysWhenATouchBeginsInsideItsCircle) {
    Open({Scene({kCamera, R"({"id": "bell", "position": [2, 2], "components": [{"type": "CircleCollider2D", "radius": 1},
        {"type": "AudioSource", "clip": "bounce", "playOnAwake": false}, {"type": "PlayAudioOnTap"}]})"})});
    auto* source = Get<AudioSource>("bell");
    // (5, 5) lies about 4.2 units from the bell's centre, outside the radius of 1, while (2.5, 2)
    // lies 0.5 from it. The second touch is not lifted, so only its beginning can start the sound.
    Input().Tap(2, {5, 5}, PointSpace::World).Down(5, 0, {2.5f, 2}, PointSpace::World);
    Step(4);
    EXPECT_FALSE(source->isPlaying()) << "a touch outside the circle";
    Step();
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(Reactions, ASoundPlayerWithoutASourceIsReportedAndHarmless) {
    Open({Scene({Box("zone", R"({"type": "PlayAudioOnTriggerExit2D"})", true), Ball("ball")})});
    Step();
    Enter();
    Leave();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "needs an AudioSource"));
    EXPECT_TRUE(Object("zone")->activeSelf());
}

TEST_F(Reactions, SpriteSwapShowsItsSpriteOnEveryEntry) {
    Open({Scene({Box("zone", R"({"type": "SpriteRenderer", "sprite": "box"}, {"type": "SpriteSwapOnTrigger", "sprite": "star"})", true),
                 Ball("ball")})});
    Step();
    auto* renderer = Get<SpriteRenderer>("zone");
    EXPECT_EQ(renderer->sprite->name(), "box");
    Enter();
    EXPECT_EQ(renderer->sprite->name(), "star");
    // Wipes the trace of the first entry, so only a fresh assignment by the second can bring the
    // star back.
    renderer->sprite = nullptr;
    Leave();
    Enter();
    ASSERT_NE(renderer->sprite, nullptr);
    EXPECT_EQ(renderer->sprite->name(), "star");
}

}  // namespace

namespace {

// --- contact-begin reactions with a body that comes to rest ----------------------------------

// A plain material: the ball stops against the wall, so its contact begins and never ends. A
// reaction that waited for the end of the contact would never act here.
struct Resting {
    GameObject *wall, *ball, *prize, *part;  // ball is none once destroyed
};
struct RestCase {
    const char* type;
    // Starts with a comma unless empty, because it is pasted straight after the quoted type.
    const char* settings;  // the rest of the component's JSON
    bool (*acted)(const Resting&);
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RestCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const RestCase& c, std::ostream* os) { *os << c.type; }

class RestingContact : public Reactions, public ::testing::WithParamInterface<RestCase> {};

TEST_P(RestingContact, ActsWhenTheContactBegins) {
    const auto& c = GetParam();
    const std::string reaction = std::string(R"({"type": ")") + c.type + "\"" + c.settings + "}";
    Open({Scene({R"({"id": "wall", "components": [{"type": "BoxCollider2D", "size": [2, 2]},
                    {"type": "AudioSource", "clip": "bounce", "playOnAwake": false}, {"type": "MomentProbe"}, )" + reaction +
                     R"(], "children": [{"id": "part", "position": [0, 2]}]})",
                 R"({"id": "ball", "tag": "Player", "position": [3, 0], "components": [
                    {"type": "Rigidbody2D", "gravityScale": 0}, {"type": "CircleCollider2D", "radius": 0.25}]})",
                 R"({"id": "prize"})"})});
    Step();
    // The probe sits on the wall, which every case leaves active: which side of a contact hears
    // of it first is not fixed, and a disabled ball would hear nothing.
    auto* probe = Get<MomentProbe>("wall");
    // The ball's edge starts at x 2.75 and the wall's face is at x 1. The gap of 1.75 units takes
    // 0.35 seconds at this speed, which the 30 steps below have to cover.
    Get<Rigidbody2D>("ball")->setVelocity({-5, 0});
    for (int i = 0; i < 30 && probe->contactBegins == 0; ++i) Step();
    ASSERT_EQ(probe->contactBegins, 1);
    EXPECT_TRUE(c.acted({Object("wall"), Object("ball"), Object("prize"), Object("part")})) << "in the frame it began";
    // A destroyed or deactivated ball has no rest to check. The null test must come first.
    if (Object("ball") && Object("ball")->activeSelf()) {
        Step(20);
        EXPECT_LT(std::fabs(Get<Rigidbody2D>("ball")->velocity().x), 1e-3f) << "the ball rests against the wall";
        EXPECT_EQ(probe->contactBegins, 1);
    }
    EXPECT_EQ(Errors(), "");
}

// Each check gives false before the contact: the first step has hidden the prize, the ball is
// present and active, the part hangs on the wall and the source is silent. A true result therefore
// comes from the reaction.
INSTANTIATE_TEST_SUITE_P(
    Types, RestingContact,
    ::testing::Values(
        RestCase{"EnableTargetOnHit", R"(, "target": "prize")",
                 [](const Resting& r) { return r.prize->activeSelf(); }},
        RestCase{"DisableOtherOnCollide", R"(, "tagToDisable": "Player")",
                 [](const Resting& r) { return !r.ball->activeSelf(); }},
        RestCase{"DestroyOtherOnCollide", "", [](const Resting& r) { return r.ball == nullptr; }},
        RestCase{"DetachChildOnHit", R"(, "child": "part")",
                 [](const Resting& r) { return r.part->transform()->parent() == nullptr; }},
        RestCase{"PlayAudioOnHit", "", [](const Resting& r) { return r.wall->GetComponent<AudioSource>()->isPlaying(); }}),
    [](const auto& info) { return std::string(info.param.type); });

}  // namespace
