// Reuse: a light keeps last frame's outline only while a full pass would make the very same one.
#include <functional>

#include "light_fixture.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/circle_collider2d.h"
#include "platform/physics/rigidbody2d.h"

using namespace glint;
using namespace glint::test;

namespace {

class ReuseTest : public LightTest {
public:
    ReuseTest() {
        switches.verify = true;
        light = MakeLight({0, 0}, 360, 5);
        near = MakeBox({2, 0.5f}, "Near");
        far = MakeBox({30, 0}, "Far");
        GameObject* ball = rt.CreateObject("Ball");
        ball->transform()->setPosition({40, 0, 0});
        ball->AddComponent<CircleCollider2D>()->radius = 0.5f;
        body = ball->AddComponent<Rigidbody2D>();
        body->gravityScale = 0;
        light->Refresh();
        rt.RunFrames(3);
        switches.stats = {};
    }

    BoxCollider2D* MakeBox(Vec2 center, const std::string& name) {
        GameObject* go = rt.CreateObject(name);
        go->transform()->setPosition({center.x, center.y, 0});
        go->AddComponent<BoxCollider2D>()->size = {1, 1};
        return go->GetComponent<BoxCollider2D>();
    }

    LightSwitches& switches = LightSwitches::Of(rt);
    Light2D* light = nullptr;
    BoxCollider2D* near = nullptr;
    BoxCollider2D* far = nullptr;
    Rigidbody2D* body = nullptr;
};

struct Change {
    const char* what;
    std::function<void(ReuseTest&)> apply;
    bool recomputes;
};

TEST_F(ReuseTest, RecomputesExactlyWhenSomethingInReachChanged) {
    const Change changes[] = {
        {"nothing", [](ReuseTest&) {}, false},
        {"a far box moves", [](ReuseTest& t) { t.far->transform()->setPosition({31, 0, 0}); }, false},
        {"a far body drifts", [](ReuseTest& t) { t.body->setVelocity({1, 0}); }, false},
        {"a far box changes layer", [](ReuseTest& t) { t.far->gameObject()->setLayer(4); }, false},
        {"the light is told its own place again",
         [](ReuseTest& t) { t.light->transform()->setPosition(t.light->transform()->position()); }, false},
        {"the near box moves", [](ReuseTest& t) { t.near->transform()->setPosition({2, 1, 0}); }, true},
        {"the near box changes layer", [](ReuseTest& t) { t.near->gameObject()->setLayer(5); }, true},
        {"the near box's collider is disabled", [](ReuseTest& t) { t.near->setEnabled(false); }, true},
        {"the near box is switched off", [](ReuseTest& t) { t.near->gameObject()->SetActive(false); }, true},
        {"the far box moves into reach", [](ReuseTest& t) { t.far->transform()->setPosition({-2, 0, 0}); }, true},
        {"the body jumps into reach and stops",
         [](ReuseTest& t) {
             t.body->transform()->setPosition({0, -2, 0});
             t.body->setVelocity({0, 0});
         },
         true},
        {"the light moves", [](ReuseTest& t) { t.light->transform()->setPosition({0.5f, 0, 0}); }, true},
        {"the range changes", [](ReuseTest& t) { t.light->Range = 6; }, true},
        {"the colour changes", [](ReuseTest& t) { t.light->LightColor = Color{1, 0, 0, 1}; }, true},
        {"the mask changes", [](ReuseTest& t) { t.light->ShadowMask = LayerMask(1u); }, true},
    };
    for (const Change& c : changes) {
        c.apply(*this);
        rt.Frame(1 / 60.f);  // the change itself
        const auto before = switches.stats;
        rt.Frame(1 / 60.f);  // settled: whatever drifts far away keeps drifting there
        const auto after = switches.stats;
        EXPECT_EQ(after.mismatches, 0u) << c.what;
        // A change recomputes in full or in part (only a few colliders moved); the frame after
        // reuses again unless it keeps moving.
        if (c.recomputes) {
            EXPECT_GE(before.computed + before.partial, 1u) << c.what;
        } else {
            EXPECT_EQ(before.computed + before.partial, 0u) << c.what;
        }
        EXPECT_EQ(after.computed + after.partial, before.computed + before.partial)
            << c.what << ": the settled frame reuses";
        switches.stats = {};
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// A small body crossing the light (a shot in flight) is recast in part, frame after frame, and
// every outline is the one a full pass makes (the verify mode compares each frame); a change
// to a shape itself, not a move, takes a full pass.
TEST_F(ReuseTest, ABodyInFlightRecastsInPartAsAFullPassWould) {
    GameObject* shot = rt.CreateObject("Shot");
    shot->transform()->setPosition({-6, -1, 0});
    shot->AddComponent<CircleCollider2D>()->radius = 0.2f;
    auto* rb = shot->AddComponent<Rigidbody2D>();
    rb->gravityScale = 0;
    rt.RunFrames(2);
    rb->setVelocity({6, 1});
    switches.stats = {};
    rt.RunFrames(120);  // across the whole range and out
    auto st = switches.stats;
    EXPECT_EQ(st.mismatches, 0u);
    EXPECT_GT(st.partial, 60u);
    EXPECT_LT(st.computed, 5u);

    switches.stats = {};
    near->size = {1.5f, 0.5f};
    near->Refresh();
    rt.RunFrames(2);
    st = switches.stats;
    EXPECT_EQ(st.mismatches, 0u);
    EXPECT_GE(st.computed, 1u);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(ReuseTest, ReusedMeshStaysWhatAFullPassDraws) {
    rt.RunFrames(5);
    const std::vector<Vec3> reused(light->vertBuffer().begin(), light->vertBuffer().end());
    EXPECT_GT(switches.stats.reused, 0u);
    switches.reuse = false;
    rt.Frame(1 / 60.f);
    switches.reuse = true;
    EXPECT_EQ(reused, std::vector<Vec3>(light->vertBuffer().begin(), light->vertBuffer().end()));
}

}  // namespace
