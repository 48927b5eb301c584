#pragma once
// Where the shadow colliders of one runtime lie in the world, shared by all its lights: each
// collider's bounding circle and outline points are placed once per change of its transform,
// and every light that holds the collider reads them instead of placing them again. An entry
// is only a memo: a light takes it when it was made from the same transform, at the same
// version, from the same local circle or points the light holds, and otherwise places the
// collider itself and leaves its result for the others.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/scene/math.h"

namespace glint {

class Collider2D;
class Runtime;
class Transform;

class LightPlacements {
public:
    struct Circle {
        const Transform* transform = nullptr;  // none: nothing placed yet
        uint64_t version = 0;
        Vec2 center;  // in the collider's frame
        float radius = 0;
        Vec2 worldCenter;
        float worldRadius = 0;
    };
    struct Points {
        const Transform* transform = nullptr;  // none: nothing placed yet
        uint64_t version = 0;
        std::vector<Vec2> local, world;
    };

    // The table of `rt`'s lights, made when the first of them asks; it lives while a light holds it.
    static std::shared_ptr<LightPlacements> For(const Runtime& rt);

    int Acquire(const Collider2D* collider);  // its entry, shared by every holder; counted
    void Release(int entry);                  // one holder less; the last frees the entry
    Circle& circle(int entry) { return entries_[static_cast<size_t>(entry)].circle; }
    Points& points(int entry) { return entries_[static_cast<size_t>(entry)].points; }
    size_t held() const { return byCollider_.size(); }  // colliders some light holds

private:
    struct Entry {
        const Collider2D* collider = nullptr;
        int holders = 0;
        Circle circle;
        Points points;
    };
    std::vector<Entry> entries_;
    std::vector<int> free_;
    std::unordered_map<const Collider2D*, int> byCollider_;
};

}  // namespace glint
