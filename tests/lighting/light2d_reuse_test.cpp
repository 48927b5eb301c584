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
        Light2D::SetVerifyReuse(true);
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
        Light2D::ResetReuseStats();
    }
    ~ReuseTest() override { Light2D::SetVerifyReuse(false); }

    BoxCollider2D* MakeBox(Vec2 center, const std::string& name) {
        GameObject* go = rt.CreateObject(name);
        go->transform()->setPosition({center.x, center.y, 0});
        go->AddComponent<BoxCollider2D>()->size = {1, 1};
        return go->GetComponent<BoxCollider2D>();
    }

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
        const auto before = Light2D::reuseStats();
        rt.Frame(1 / 60.f);  // settled: whatever drifts far away keeps drifting there
        const auto after = Light2D::reuseStats();
        EXPECT_EQ(after.mismatches, 0u) << c.what;
        if (c.recomputes) {
            // The change frame recomputed; the frame after reuses again unless it keeps moving.
            EXPECT_GE(before.computed, 1u) << c.what;
        } else {
            EXPECT_EQ(before.computed, 0u) << c.what;
        }
        EXPECT_EQ(after.computed, before.computed) << c.what << ": the settled frame reuses";
        Light2D::ResetReuseStats();
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(ReuseTest, ReusedMeshStaysWhatAFullPassDraws) {
    rt.RunFrames(5);
    const std::vector<Vec3> reused(light->vertBuffer().begin(), light->vertBuffer().end());
    EXPECT_GT(Light2D::reuseStats().reused, 0u);
    Light2D::SetReuse(false);
    rt.Frame(1 / 60.f);
    Light2D::SetReuse(true);
    EXPECT_EQ(reused, std::vector<Vec3>(light->vertBuffer().begin(), light->vertBuffer().end()));
}

}  // namespace
