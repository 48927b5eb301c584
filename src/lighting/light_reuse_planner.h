#pragma once
// What a light's frame needs: keep last frame's outline and mesh (nothing they depend on
// changed), recast in part (only a few colliders in reach moved, every shape change in its
// range box a move), or a full pass. It remembers what each pass read: the light's settings and
// transform, its collider set, the process-wide change counters and the box around its range.
#include <cstdint>
#include <vector>

#include "platform/physics/collider2d.h"
#include "platform/scene/math.h"

namespace glint {

class Light2D;
class LightColliderIndex;

class LightReusePlanner {
public:
    enum class Plan { Reuse, Part, Full };
    // `partial`: a partial pass may be planned (the switch is on and the pass has its record).
    // Part leaves the moved colliders and the boxes their shapes moved through below.
    Plan Decide(Light2D& light, LightColliderIndex& index, bool partial);
    // After a pass and its mesh: what they were made from.
    void Remember(Light2D& light, LightColliderIndex& index);
    void Forget() { key_.valid = false; }  // until Remember pairs an outline with its mesh

    const std::vector<int>& movedColliders() const { return movedColliders_; }
    std::vector<Aabb2D>& movedBoxes() { return movedBoxes_; }
    void Reserve();

private:
    struct Key {
        bool valid = false;
        const void* world = nullptr;
        uint64_t shapes = 0, transforms = 0, objects = 0, freed = 0, set = 0, light = 0;
        Vec2 reachMin, reachMax;  // the box around the light's range
        float range = 0, angle = 0, intensity = 0;
        Color color;
        uint32_t mask = 0;
        int segments = 0;
        const void* mesh = nullptr;
    };
    Key key_;
    std::vector<int> movedColliders_;  // moved since the last pass, within range then or now
    std::vector<Aabb2D> movedBoxes_;   // where shapes moved from and to
};

}  // namespace glint
