// The aiming guide promises where the shot first touches something: held against real flights
// in the shipped levels, over a table of directions, it must name the same collider at the same
// place.
#include <gtest/gtest.h>

#include <cmath>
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

// Put on the projectile: remembers its first solid contact and the flight-changing triggers
// crossed before it.
// What the probe saw; kept outside it, since a lost shot reloads the level and ends the probe.
struct Seen {
    Collider2D* first = nullptr;
    Vec2 centreAtContact;
    int triggersBefore = 0;
    bool lost = false;
};

class FirstContactProbe : public Component {
public:
    static inline Seen* seen = nullptr;
    Collider2D*& first = seen->first;
    Vec2& centreAtContact = seen->centreAtContact;
    int& triggersBefore = seen->triggersBefore;
    void OnDestroy() override { seen->lost = seen->first == nullptr; }
    void OnContactBegin(const Collision2D& c) override {
        if (first) return;
        first = c.collider;
        Vec3 p = transform()->position();
        centreAtContact = {p.x, p.y};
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

class AimPreviewFlight : public ::testing::TestWithParam<Case> {};

TEST_P(AimPreviewFlight, FirstContactMatchesTheShot) {
    RegisterGameModules();
    auto& reg = ComponentRegistry::Global();
    if (!reg.Has<FirstContactProbe>()) reg.Add<FirstContactProbe>("FirstContactProbe");

    SessionOptions so;
    so.assets = GLINT_ASSETS_DIR;
    so.analytics = false;
    so.initialPrefs = test::AllIntroCardsSeen();
    Session session(so);
    ASSERT_TRUE(session.ok());
    auto script = std::make_shared<ScriptedInput>();
    session.platform().input->SetSource(script);
    ASSERT_TRUE(session.Start(GetParam().level));
    Runtime& rt = session.runtime();
    auto* launcher = rt.FindFirst<LauncherBehavior>();
    ASSERT_NE(launcher, nullptr);
    Vec3 at = launcher->transform()->position();
    float a = GetParam().degrees * 3.14159265f / 180.0f;
    Vec2 dir{-std::sin(a), std::cos(a)};
    script->Down(3, 0, Vec2{at.x + dir.x * 4, at.y + dir.y * 4}, PointSpace::World).Up(5, 0);
    for (int i = 0; i < 4; ++i) session.Frame();

    // Aiming now: the guide shows the preview along the snapped aim.
    auto* preview = launcher->guide->GetComponent<AimPreview>();
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(launcher->guide->gameObject()->activeInHierarchy());
    Vec3 up = launcher->guide->up();
    Vec2 aim = Vec2{up.x, up.y}.normalized();
    RaycastHit2D promised = preview->FirstContact(aim);
    Vec3 p0 = launcher->projectile->transform()->position();
    Vec2 promisedCentre = Vec2{p0.x, p0.y} + aim * promised.distance;

    Seen seen;
    FirstContactProbe::seen = &seen;
    launcher->projectile->gameObject()->AddComponent<FirstContactProbe>();
    Seen* probe = &seen;
    for (int i = 0; i < 600 && !probe->first && !probe->lost; ++i) session.Frame();
    (void)probe->triggersBefore;  // filters on the way are part of what is compared
    ASSERT_EQ(static_cast<bool>(promised), probe->first != nullptr);
    if (!probe->first) return;
    EXPECT_EQ(promised.collider, probe->first)
        << "preview " << promised.collider->gameObject()->name() << ", flight " << probe->first->gameObject()->name();
    // The flight reports the touch at the end of the step that made it: one step's travel at most
    // (a trigger is entered once the centres overlap it, the preview stops at the first touch).
    EXPECT_LT(Vec2::Distance(promisedCentre, probe->centreAtContact), 0.25f);
}

// Level 6's barrier is the one the old guide ran through; the others mix mirrors, walls and
// barriers of other colours at several angles.
INSTANTIATE_TEST_SUITE_P(ShippedLevels, AimPreviewFlight,
                         ::testing::Values(Case{1, 0}, Case{1, 67.5f}, Case{1, 22.5f}, Case{1, -45}, Case{2, 0}, Case{2, 45},
                                           Case{3, -22.5f}, Case{4, 0}, Case{4, 67.5f}, Case{6, 0},
                                           Case{6, 22.5f}, Case{7, -45}, Case{8, 0}, Case{9, 22.5f},
                                           Case{10, 0}, Case{10, -22.5f}, Case{11, -22.5f}, Case{11, 0}, Case{11, 22.5f}, Case{13, 0}, Case{19, 0}, Case{20, 0},
                                           Case{12, -22.5f}, Case{15, 45}),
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
