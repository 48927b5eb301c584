// The aiming guide promises where the shot first touches something: held against real flights
// in the shipped levels, over a table of directions, it must name the same collider at the same
// place.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "app/session.h"
#include "core/aim_preview.h"
#include "intro_seen.h"
#include "core/launcher_behavior.h"
#include "elements/filter_behavior.h"
#include "elements/portal_behavior.h"
#include "level/end_behavior.h"
#include "platform/input/input_system.h"
#include "platform/input/scripted_input.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/collision2d.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/registry.h"
#include "platform/scene/runtime.h"

using namespace glint;

namespace {

// Put on the projectile: remembers its first solid contact, the flight-changing triggers crossed
// before it, and the velocity the contact left it with.
// What the probe saw; kept outside it, since a lost shot reloads the level and ends the probe.
struct Seen {
    Collider2D* first = nullptr;
    Vec2 centreAtContact;
    Vec2 velocityAfter;
    bool haveVelocityAfter = false;
    Vec2 contactNormal;  // the physics' normal, toward the projectile
    int triggersBefore = 0;
    bool lost = false;
};

class FirstContactProbe : public Component {
public:
    static inline Seen* seen = nullptr;
    Collider2D*& first = seen->first;
    Vec2& centreAtContact = seen->centreAtContact;
    int& triggersBefore = seen->triggersBefore;
    Vec2 before_;
    void OnDestroy() override { seen->lost = seen->first == nullptr; }
    // A touch that leaves the flight's direction as it was is a graze within the solver's slop,
    // which the guide rightly passes: the probe looks on for the contact that turns the shot.
    void OnPhysicsStep() override {
        if (auto* body = GetComponent<Rigidbody2D>(); body && !first) before_ = body->velocity();
    }
    void OnContactBegin(const Collision2D& c) override {
        if (first) return;
        if (auto* body = GetComponent<Rigidbody2D>(); body && before_.sqrMagnitude() > 0) {
            Vec2 v = body->velocity();
            float turn = std::acos(std::clamp((v.x * before_.x + v.y * before_.y) /
                                                  std::max(1e-6f, v.magnitude() * before_.magnitude()),
                                              -1.0f, 1.0f));
            if (turn < 0.5f * 3.14159265f / 180.0f) return;
        }
        first = c.collider;
        Vec3 p = transform()->position();
        centreAtContact = {p.x, p.y};
        seen->contactNormal = c.normal();
        // The step that began the contact has solved it: this is the rebound.
        if (auto* body = GetComponent<Rigidbody2D>()) {
            seen->velocityAfter = body->velocity();
            seen->haveVelocityAfter = true;
        }
    }
    void OnTriggerEnter(Collider2D* other) override {
        // The goal and portals end the path the preview draws; filters recolour the shot, which
        // the preview follows; controls and bonus items change nothing.
        GameObject* go = other->gameObject();
        if (first) return;
        if (go->GetComponent<EndBehavior>() || go->GetComponent<PortalBehavior>()) {
            first = other;
            Vec3 p = transform()->position();
            centreAtContact = {p.x, p.y};
        } else if (go->GetComponent<FilterBehavior>()) {
            ++triggersBefore;
        }
    }
};

struct Case {
    int level;
    float degrees;  // from straight up, counter-clockwise
};

// One shot of a shipped level along `degrees` (snapped as the launcher snaps it): what the guide
// promised and what the flight did.
struct Shot {
    bool aimed = false;
    RaycastHit2D promised;
    Vec2 promisedCentre;
    Vec2 promisedRebound;  // zero when the guide shows none
    Vec2 promisedNormal, promisedPoint;
    bool promisedHit = false;
    bool sameCollider = false;  // the guide named the collider the flight touched first
    Seen seen;
    std::string what;      // the collider touched, for messages
};

Shot Fire(int level, float degrees) {
    RegisterGameModules();
    auto& reg = ComponentRegistry::Global();
    if (!reg.Has<FirstContactProbe>()) reg.Add<FirstContactProbe>("FirstContactProbe");
    Shot shot;
    SessionOptions so;
    so.assets = GLINT_ASSETS_DIR;
    so.analytics = false;
    so.initialPrefs = test::AllIntroCardsSeen();
    Session session(so);
    if (!session.ok()) return shot;
    auto script = std::make_shared<ScriptedInput>();
    session.platform().input->SetSource(script);
    if (!session.Start(level)) return shot;
    Runtime& rt = session.runtime();
    auto* launcher = rt.FindFirst<LauncherBehavior>();
    if (!launcher) return shot;
    Vec3 at = launcher->transform()->position();
    float a = degrees * 3.14159265f / 180.0f;
    Vec2 dir{-std::sin(a), std::cos(a)};
    // Three units out: past the launcher's minimum distance, short of the controls above it.
    script->Down(3, 0, Vec2{at.x + dir.x * 3, at.y + dir.y * 3}, PointSpace::World).Up(5, 0);
    for (int i = 0; i < 4; ++i) session.Frame();

    // Aiming now: the guide shows the preview along the snapped aim.
    auto* preview = launcher->guide->GetComponent<AimPreview>();
    if (!preview || !launcher->guide->gameObject()->activeInHierarchy()) return shot;
    shot.aimed = true;
    Vec3 up = launcher->guide->up();
    Vec2 aim = Vec2{up.x, up.y}.normalized();
    shot.promised = preview->FirstContact(aim);
    Vec3 p0 = launcher->projectile->transform()->position();
    shot.promisedCentre = Vec2{p0.x, p0.y} + aim * shot.promised.distance;
    if (shot.promised && !shot.promised.collider->isTrigger) shot.promisedRebound = AimPreview::Rebound(aim, shot.promised);

    FirstContactProbe::seen = &shot.seen;
    launcher->projectile->gameObject()->AddComponent<FirstContactProbe>();
    for (int i = 0; i < 600 && !shot.seen.first && !shot.seen.lost; ++i) session.Frame();
    shot.promisedHit = static_cast<bool>(shot.promised);
    shot.promisedNormal = shot.promised.normal;
    shot.promisedPoint = shot.promised.point;
    shot.sameCollider = shot.promised.collider == shot.seen.first;
    if (shot.seen.first) shot.what = shot.seen.first->gameObject()->name();
    if (shot.promisedHit && !shot.sameCollider) shot.what += " (the guide: " + shot.promised.collider->gameObject()->name() + ")";
    shot.promised = {};  // its collider ends with the session
    return shot;
}

float DegreesBetween(Vec2 a, Vec2 b) {
    float c = (a.x * b.x + a.y * b.y) / std::max(1e-6f, a.magnitude() * b.magnitude());
    return std::acos(std::clamp(c, -1.0f, 1.0f)) * 57.29578f;
}

class AimPreviewFlight : public ::testing::TestWithParam<Case> {};

TEST_P(AimPreviewFlight, FirstContactAndReboundMatchTheShot) {
    Shot shot = Fire(GetParam().level, GetParam().degrees);
    ASSERT_TRUE(shot.aimed);
    ASSERT_EQ(shot.promisedHit, shot.seen.first != nullptr);
    if (!shot.seen.first) return;
    EXPECT_TRUE(shot.sameCollider) << "the flight touched " << shot.what << " first";
    // The flight reports the touch at the end of the step that made it: one step's travel at most
    // (a trigger is entered once the centres overlap it, the preview stops at the first touch).
    EXPECT_LT(Vec2::Distance(shot.promisedCentre, shot.seen.centreAtContact), 0.25f);
    // The rebound the guide draws is the one the shot takes, at a face, an end or a corner.
    if (shot.promisedRebound.sqrMagnitude() > 0 && shot.seen.haveVelocityAfter) {
        EXPECT_LT(DegreesBetween(shot.promisedRebound, shot.seen.velocityAfter), 2.0f)
            << "off " << shot.what << ": guide (" << shot.promisedRebound.x << ", " << shot.promisedRebound.y
            << "), flight (" << shot.seen.velocityAfter.x << ", " << shot.seen.velocityAfter.y << ")";
    }
}

// Every level, every step of a full turn: the rebounds the guide gets wrong, printed. Run by hand
// (--gtest_also_run_disabled_tests) to find the cases worth a row in the table below.
TEST(AimPreviewScan, DISABLED_EveryLevelEveryDirection) {
    for (int level = 1; level <= 60; ++level)
        for (int step = 0; step < 16; ++step) {
            float degrees = step * 22.5f;
            Shot shot = Fire(level, degrees);
            if (!shot.aimed || !shot.seen.haveVelocityAfter || shot.promisedRebound.sqrMagnitude() == 0) continue;
            float off = DegreesBetween(shot.promisedRebound, shot.seen.velocityAfter);
            if (off > 1.0f || !shot.sameCollider)
                std::printf("level %d at %.1f: %.1f degrees off at %s; guide normal (%.3f, %.3f) at (%.3f, %.3f), "
                            "centre (%.3f, %.3f); flight normal (%.3f, %.3f), centre (%.3f, %.3f)\n",
                            level, degrees, off, shot.what.c_str(), shot.promisedNormal.x, shot.promisedNormal.y,
                            shot.promisedPoint.x, shot.promisedPoint.y, shot.promisedCentre.x, shot.promisedCentre.y,
                            shot.seen.contactNormal.x, shot.seen.contactNormal.y, shot.seen.centreAtContact.x,
                            shot.seen.centreAtContact.y);
        }
}

// Level 6's barrier is the one the old guide ran through; the others mix mirrors, walls and
// barriers of other colours at several angles, faces, ends and corners.
INSTANTIATE_TEST_SUITE_P(ShippedLevels, AimPreviewFlight,
                         ::testing::Values(Case{1, 0}, Case{1, 67.5f}, Case{1, 22.5f}, Case{1, -45}, Case{2, 0}, Case{2, 45},
                                           Case{3, -22.5f}, Case{4, 0}, Case{4, 67.5f}, Case{6, 0},
                                           Case{6, 22.5f}, Case{7, -45}, Case{8, 0}, Case{9, 22.5f},
                                           Case{10, 0}, Case{10, -22.5f}, Case{11, -22.5f}, Case{11, 0}, Case{11, 22.5f}, Case{13, 0}, Case{19, 0}, Case{20, 0},
                                           Case{12, -22.5f}, Case{15, 45},
                                           // Ends and corners: the shot grazes a mirror's or a
                                           // wall's end, where the solver's touch and normal decide.
                                           Case{13, 22.5f}, Case{15, 112.5f}, Case{15, 157.5f},
                                           Case{20, 45}, Case{22, 292.5f}, Case{25, 337.5f}, Case{32, 315},
                                           Case{38, 315}, Case{59, 22.5f}),
                         [](const auto& info) {
                             std::string d = std::to_string(static_cast<int>(info.param.degrees * 10));
                             for (char& c : d)
                                 if (c == '-') c = 'm';
                             return "level_" + std::to_string(info.param.level) + "_deg" + d;
                         });

}  // namespace

namespace {

// Level 6 straight up: the magenta barrier stops the shot a few units out. The preview shortens
// the line to it; with the setting off the line keeps its plain reach and shows no rebound.
TEST(AimPreviewSetting, OffKeepsThePlainGuide) {
    RegisterGameModules();
    for (int setting : {1, 0}) {
        SessionOptions so;
        so.assets = GLINT_ASSETS_DIR;
        so.analytics = false;
        so.initialPrefs = test::AllIntroCardsSeen();
        if (setting == 0) so.initialPrefs[AimPreview::kSettingKey] = 0;
        Session session(so);
        ASSERT_TRUE(session.ok());
        auto script = std::make_shared<ScriptedInput>();
        session.platform().input->SetSource(script);
        ASSERT_TRUE(session.Start(6));
        auto* launcher = session.runtime().FindFirst<LauncherBehavior>();
        Vec3 at = launcher->transform()->position();
        script->Down(3, 0, Vec2{at.x, at.y + 4}, PointSpace::World);
        for (int i = 0; i < 6; ++i) session.Frame();
        auto* preview = launcher->guide->GetComponent<AimPreview>();
        ASSERT_NE(preview, nullptr);
        float drawn = preview->line->GetComponent<SpriteRenderer>()->size.y;
        bool rebound = preview->bounce->gameObject()->activeSelf();
        if (setting == 1) {
            EXPECT_LT(drawn, preview->plainLength - preview->lineStart - 0.5f);
            EXPECT_TRUE(rebound);
        } else {
            EXPECT_FLOAT_EQ(drawn, preview->plainLength - preview->lineStart);
            EXPECT_FALSE(rebound);
        }
    }
}

}  // namespace
