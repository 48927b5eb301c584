// The lights of a runtime place each collider once and share it; each light still sees the
// outline points it took itself.
#include <cstring>
#include <memory>

#include "light_fixture.h"
#include "lighting/light_placements.h"
#include "platform/physics/box_collider2d.h"

using namespace glint;
using namespace glint::test;

namespace {

// A box on a parent, a light created before the box is resized and one after.
struct Scene {
    explicit Scene(Runtime& rt, bool early) : rt(rt) {
        parent = rt.CreateObject("Parent");
        GameObject* go = rt.CreateObject("Box");
        go->transform()->SetParent(parent->transform());
        go->transform()->setLocalPosition({1.5f, 0.5f, 0});
        box = go->AddComponent<BoxCollider2D>();
        box->size = {1, 1};
        box->Refresh();
        if (early) before = Light(rt, {0.2f, 0.1f});
        box->size = {0.6f, 1.4f};
        box->Refresh();
        after = Light(rt, {-0.3f, 0.2f});
        rt.RunFrames(1);
    }
    static Light2D* Light(Runtime& rt, Vec2 at) {
        GameObject* go = rt.CreateObject("Light");
        go->transform()->setPosition({at.x, at.y, 0});
        return go->AddComponent<Light2D>();
    }
    Runtime& rt;
    GameObject* parent = nullptr;
    BoxCollider2D* box = nullptr;
    Light2D* before = nullptr;
    Light2D* after = nullptr;
};

bool SameOutline(const Light2D& a, const Light2D& b) {
    const auto &x = a.raycastHits(), &y = b.raycastHits();
    return x.size() == y.size() && std::memcmp(x.data(), y.data(), x.size() * sizeof(x[0])) == 0;
}

// The light made after the resize gives the outline it gives alone in its own runtime, though
// the other light places the box first from the points it took before the resize.
TEST_F(LightTest, ALightTakesNoPlacementMadeFromOtherPoints) {
    Scene shared(rt, true);
    Runtime alone;
    InstallPhysics(alone);
    Scene single(alone, false);
    for (int f = 0; f < 6; ++f) {
        const Vec3 step{0.07f * static_cast<float>(f), -0.05f, 0};
        for (Scene* s : {&shared, &single}) {
            s->parent->transform()->setPosition(step);
            s->parent->transform()->setLocalEulerAngles({0, 0, 11.0f * static_cast<float>(f)});
            s->rt.Frame(1 / 60.f);
        }
        EXPECT_TRUE(SameOutline(*shared.after, *single.after)) << "frame " << f;
        EXPECT_FALSE(SameOutline(*shared.before, *shared.after));
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// Colliders made and destroyed during play leave no entry behind once no light holds them.
TEST_F(LightTest, PlacementsOfCollidersNoLightHoldsAreFreed) {
    Light2D* a = MakeLight({0, 0});
    Light2D* b = MakeLight({1, 0});
    rt.RunFrames(1);
    std::shared_ptr<LightPlacements> table = LightPlacements::For(rt);
    const size_t base = table->held();
    for (int i = 0; i < 20; ++i) {
        GameObject* go = rt.CreateObject("Shot");
        go->transform()->setPosition({0.5f, 1, 0});
        auto* c = go->AddComponent<BoxCollider2D>();
        c->size = {0.2f, 0.2f};
        c->Refresh();
        Light2D::RegisterCollider(c);
        EXPECT_EQ(table->held(), base + 1);
        rt.RunFrames(1);
        if (i % 2) Light2D::DeregisterCollider(c);
        rt.Destroy(go);
        rt.RunFrames(3);  // a destroyed collider leaves a light at its next full pass
    }
    EXPECT_EQ(table->held(), base);
    rt.Destroy(a->gameObject());
    rt.Destroy(b->gameObject());
    rt.RunFrames(1);
    EXPECT_EQ(table->held(), 0u);
}

}  // namespace
