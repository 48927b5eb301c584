// Once its lists have grown, a light's per-frame work allocates nothing.
#include "light_fixture.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/circle_collider2d.h"
#include "platform/physics/polygon_collider2d.h"
#include "support/allocation_counter.h"

using namespace glint;
using namespace glint::test;

namespace {

class AllocationTest : public LightTest {};

TEST_F(AllocationTest, SteadyFramesOfALightAmongTwentyCollidersAllocateNothing) {
    for (int i = 0; i < 20; ++i) {
        GameObject* go = rt.CreateObject("c" + std::to_string(i));
        float a = static_cast<float>(i) * 0.7f;
        float r = 1.5f + static_cast<float>(i % 5) * 1.2f;  // some beyond the range
        go->transform()->setPosition({std::cos(a) * r, std::sin(a) * r, 0});
        go->transform()->setLocalEulerAngles({0, 0, static_cast<float>(i) * 17});
        if (i % 3 == 0) go->AddComponent<CircleCollider2D>()->radius = 0.3f;
        else if (i % 3 == 1) go->AddComponent<BoxCollider2D>()->size = {0.5f, 0.8f};
        else go->AddComponent<PolygonCollider2D>();
    }
    Light2D* point = MakeLight({0.2f, -0.1f}, 360, 5, "point");
    Light2D* spot = MakeLight({-1, 1}, 70, 6, "spot");
    spot->transform()->setLocalEulerAngles({0, 0, 40});
    rt.RunFrames(10);
    ASSERT_GT(point->raycastHits().size(), 30u);  // the colliders do shape the outline

    AllocationCounter::Start();  // the counter itself must see allocations
    rt.CreateObject("probe");
    ASSERT_GT(AllocationCounter::Stop(), 0);

    AllocationCounter::Start();
    for (int f = 0; f < 300; ++f) {
        point->OnUpdate();
        spot->OnUpdate();
        // Keep the outline changing: the spot turns and the point light moves a little.
        spot->transform()->setLocalEulerAngles({0, 0, 40 + static_cast<float>(f)});
        point->transform()->setPosition({0.2f + 0.001f * static_cast<float>(f % 50), -0.1f, 0});
    }
    EXPECT_EQ(AllocationCounter::Stop(), 0);
}

}  // namespace
