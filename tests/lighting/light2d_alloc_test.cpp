// Once its lists have grown, a light's per-frame work allocates nothing. Global operator new is
// replaced for the whole test program, so it counts only between StartCounting and StopCounting.
#include <atomic>
#include <cstdlib>
#include <new>

#include "light_fixture.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/circle_collider2d.h"
#include "platform/physics/polygon_collider2d.h"

namespace {
// Replaces the program's global operator new and delete with versions built on malloc and free
// that count allocations while a flag is set, then uses the count to check two lights' updates.
// The test first runs frames so the lights' buffers reach their working size, then proves with a
// probe object that the counter works, resets it and counts over 300 updates.
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

// A request for zero bytes becomes one byte, because malloc(0) may return null and that would be
// taken for failure. The tally must not allocate, or it would call itself.
void* Allocate(std::size_t n) {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* AllocateAligned(std::size_t n, std::align_val_t a) {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
    std::size_t al = static_cast<std::size_t>(a);
    // aligned_alloc wants a size that is a multiple of the alignment, so n is rounded up: 100
    // bytes at alignment 64 become 128.
    if (void* p = std::aligned_alloc(al, (n + al - 1) / al * al)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t n) { return Allocate(n); }
void* operator new[](std::size_t n) { return Allocate(n); }
// An exception leaving a noexcept function would end the program, so failure is turned into null
// here.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try { return Allocate(n); } catch (...) { return nullptr; }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    try { return Allocate(n); } catch (...) { return nullptr; }
}
void* operator new(std::size_t n, std::align_val_t a) { return AllocateAligned(n, a); }
void* operator new[](std::size_t n, std::align_val_t a) { return AllocateAligned(n, a); }
// Memory from malloc and from aligned_alloc is released by free, so all the delete forms can
// ignore size and alignment.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

using namespace glint;
using namespace glint::test;

namespace {

class AllocationTest : public LightTest {};

TEST_F(AllocationTest, SteadyFramesOfALightAmongTwentyCollidersAllocateNothing) {
    for (int i = 0; i < 20; ++i) {
        GameObject* go = rt.CreateObject("c" + std::to_string(i));
        float a = static_cast<float>(i) * 0.7f;
        // Gives radii of 1.5, 2.7, 3.9, 5.1 and 6.3 in turn.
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
    // Must come before counting starts, since the lists still grow in the first frames.
    rt.RunFrames(10);
    ASSERT_GT(point->raycastHits().size(), 30u);  // the colliders do shape the outline

    counting = true;  // the counter itself must see allocations
    rt.CreateObject("probe");
    counting = false;
    ASSERT_GT(allocations.load(), 0);

    allocations = 0;
    counting = true;
    for (int f = 0; f < 300; ++f) {
        // Called directly, not through rt.Frame, so that only the lights' own work is counted.
        point->OnUpdate();
        spot->OnUpdate();
        // Keep the outline changing: the spot turns and the point light moves a little.
        spot->transform()->setLocalEulerAngles({0, 0, 40 + static_cast<float>(f)});
        point->transform()->setPosition({0.2f + 0.001f * static_cast<float>(f % 50), -0.1f, 0});
    }
    // Stops before the check, because building a failure message allocates.
    counting = false;
    EXPECT_EQ(allocations.load(), 0);
}

}  // namespace
