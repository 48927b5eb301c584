// The ray fan must answer exactly as the physics world's own ray cast.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/ray_fan.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/circle_collider2d.h"
#include "platform/physics/edge_collider2d.h"
#include "platform/physics/module.h"
#include "platform/physics/physics2d.h"
#include "platform/physics/polygon_collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/scene/registry.h"
#include "platform/scene/runtime.h"
#include "platform/scene/transform.h"
#include <random>

using namespace glint;

namespace {

std::mt19937 gen(7);
float Range(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(gen); }

class RayCasterTest : public ::testing::Test {
protected:
    RayCasterTest() {
        RegisterPhysicsModule();
        InstallPhysics(rt);
        for (int i = 0; i < 60; ++i) {
            GameObject* go = rt.CreateObject("c" + std::to_string(i));
            go->transform()->setPosition({Range(-8.f, 8.f), Range(-8.f, 8.f), 0});
            go->transform()->setLocalEulerAngles({0, 0, Range(0.f, 360.f)});
            float s = Range(0.5f, 1.5f);
            go->transform()->setLocalScale({s, Range(0.5f, 1.5f), 1});
            switch (i % 5) {
                case 0: go->AddComponent<CircleCollider2D>()->radius = Range(0.2f, 0.8f); break;
                case 1: go->AddComponent<BoxCollider2D>()->size = {Range(0.2f, 2.f), Range(0.2f, 2.f)}; break;
                case 2: go->AddComponent<PolygonCollider2D>()->paths = {{{0, 0}, {1, 0}, {1, 1}, {0.5f, 0.3f}, {0, 1}}}; break;
                case 3: go->AddComponent<EdgeCollider2D>()->points = {{-1, 0}, {0, 0.5f}, {1, 0}, {1.5f, 1}}; break;
                case 4: {
                    go->AddComponent<Rigidbody2D>()->gravityScale = 0;
                    go->AddComponent<BoxCollider2D>();
                    break;
                }
            }
            if (i % 7 == 0) go->setLayer(3);
            if (i % 11 == 0) go->GetComponent<Collider2D>()->isTrigger = true;
        }
        rt.RunFrames(3);
    }
    Runtime rt;
};

TEST_F(RayCasterTest, HitsTheSameColliderAtTheSamePointAsThePhysicsWorld) {
    const LayerMask masks[] = {LayerMask(), LayerMask(~(1u << 3))};
    int hits = 0, compared = 0;
    for (int o = 0; o < 12; ++o) {
        // Some origins sit inside colliders: those rays pass through them.
        Vec2 origin = o < 6 ? Vec2{Range(-8.f, 8.f), Range(-8.f, 8.f)}
                            : rt.objects()[static_cast<size_t>(o * 3)]->transform()->position().xy();
        float length = Range(1.f, 9.f);
        for (LayerMask mask : masks) {
            RayFan caster;
            ASSERT_TRUE(caster.Begin(rt, origin, length, mask));
            for (int k = 0; k < 400; ++k) {
                float a = Range(0.f, 6.2831853f);
                Vec2 dir{std::cos(a) * 0.9999999f, std::sin(a)};  // not quite unit, as the side rays
                RaycastHit2D want = Physics2D::Raycast(origin, dir, length, mask);
                RaycastHit2D got = caster.Cast(dir);
                ++compared;
                hits += want.collider != nullptr;
                ASSERT_EQ(got.collider, want.collider) << "origin " << o << " ray " << k;
                ASSERT_EQ(got.point, want.point) << "origin " << o << " ray " << k;
                ASSERT_EQ(got.fraction, want.fraction);
            }
        }
    }
    EXPECT_GT(hits, compared / 4);  // the scene is dense enough to mean something
}

// The boundary casts of a light: chords of a polygon inscribed in the range circle, each cast
// from either end, answered from the gathered shapes (and, for a segment outside the ring
// gathered, by the world) as the physics world's own multi-hit cast answers them.
TEST_F(RayCasterTest, ChordCastsHitWhatThePhysicsWorldHits) {
    const LayerMask masks[] = {LayerMask(), LayerMask(~(1u << 3))};
    int hits = 0;
    RaycastHit2D want[16], got[16];
    for (int o = 0; o < 12; ++o) {
        Vec2 origin = o < 6 ? Vec2{Range(-6.f, 6.f), Range(-6.f, 6.f)}
                            : rt.objects()[static_cast<size_t>(o * 3)]->transform()->position().xy();
        const float range = Range(2.f, 7.f);
        const int segments = o % 2 ? 10 : 24;
        const float ring = range * std::cos(3.14159265f / static_cast<float>(segments)) * 0.999f;
        for (LayerMask mask : masks) {
            RayFan fan;
            ASSERT_TRUE(fan.Begin(rt, origin, range, mask, ring));
            const float turn = Range(0.f, 6.2831853f);
            for (int e = 0; e <= segments; ++e) {  // the last one from the origin: not in the ring
                const float a0 = turn + 6.2831853f * static_cast<float>(e) / static_cast<float>(segments);
                const float a1 = turn + 6.2831853f * static_cast<float>(e + 1) / static_cast<float>(segments);
                Vec2 v0 = origin + Vec2{std::cos(a0), std::sin(a0)} * range;
                Vec2 v1 = origin + Vec2{std::cos(a1), std::sin(a1)} * range;
                if (e == segments) v0 = origin;
                const Vec2 u = (v1 - v0).normalized();
                const float chord = (v1 - v0).magnitude();
                for (auto [from, dir] : {std::pair{v0, u}, std::pair{v1, -u}}) {
                    const int cap = e % 3 == 0 ? 2 : 16;  // a few casts find more than they may return
                    const int n = Physics2D::RaycastNonAlloc(from, dir, want, cap, chord, mask);
                    ASSERT_EQ(fan.CastAll(from, dir, got, cap, chord), n) << "origin " << o << " chord " << e;
                    hits += n;
                    for (int i = 0; i < n; ++i) {
                        ASSERT_EQ(got[i].collider, want[i].collider) << "origin " << o << " chord " << e << " hit " << i;
                        ASSERT_EQ(got[i].point, want[i].point);
                        ASSERT_EQ(got[i].fraction, want[i].fraction);
                    }
                }
            }
        }
    }
    EXPECT_GT(hits, 100);
}

TEST_F(RayCasterTest, WithoutPhysicsEveryRayMisses) {
    Runtime bare;
    RayFan caster;
    EXPECT_FALSE(caster.Begin(bare, {0, 0}, 5, LayerMask()));
    EXPECT_EQ(caster.Cast({1, 0}).collider, nullptr);
}

}  // namespace

// Boxes resting on a floor and on each other share corners and sides: a ray through a shared
// corner hits two colliders at the same point, and both casts must name the same one.
TEST(RayFanTies, SharedCornersNameTheSameColliderAsThePhysicsWorld) {
    RegisterPhysicsModule();
    Runtime rt;
    InstallPhysics(rt);
    auto box = [&](Vec2 c, Vec2 size) {
        GameObject* go = rt.CreateObject("box");
        go->transform()->setPosition({c.x, c.y, 0});
        go->AddComponent<BoxCollider2D>()->size = size;
    };
    box({0, -0.5f}, {20, 1});  // the floor, top at 0
    std::vector<Vec2> corners;
    for (int i = 0; i < 8; ++i) {
        const float x = -7.0f + 2.0f * static_cast<float>(i);
        box({x, 0.5f}, {1, 1});              // resting on the floor
        box({x + 1.0f, 0.5f}, {1, 1});       // beside it, sharing a side
        box({x + 0.5f, 1.5f}, {1, 1});       // on top of both
        for (Vec2 c : {Vec2{x - 0.5f, 0}, Vec2{x + 0.5f, 0}, Vec2{x + 0.5f, 1}, Vec2{x + 1.5f, 1}, Vec2{x, 2}})
            corners.push_back(c);
    }
    rt.RunFrames(2);
    int compared = 0;
    for (Vec2 origin : {Vec2{0, 4}, Vec2{-3.3f, 6}, Vec2{5, 2.5f}, Vec2{-9, 3}, Vec2{9.5f, 0.7f}}) {
        RayFan fan;
        ASSERT_TRUE(fan.Begin(rt, origin, 30, LayerMask()));
        for (Vec2 c : corners) {
            const Vec2 d = c - origin;
            const RaycastHit2D want = Physics2D::Raycast(origin, d, 30, LayerMask());
            const RaycastHit2D got = fan.Cast(d);
            ++compared;
            ASSERT_EQ(got.collider, want.collider) << "from " << origin.x << "," << origin.y << " to " << c.x << "," << c.y;
            ASSERT_EQ(got.point, want.point);
            ASSERT_EQ(got.fraction, want.fraction);
        }
    }
    EXPECT_EQ(compared, 200);
}
