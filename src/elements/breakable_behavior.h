#pragma once
// Breaks after `hits` contacts have ended: deactivated, or destroyed when disableOnly is false.
#include <memory>

#include "platform/render/renderer.h"
#include "platform/scene/describe.h"
#include "platform/scene/game_object.h"

namespace glint {

class Sprite;

class BreakableBehavior : public Component {
public:
    GLINT_COMPONENT(BreakableBehavior);
    GLINT_SETTINGS(hits, disableOnly)

    int hits = 1;             // contacts still to survive
    bool disableOnly = true;  // deactivate rather than destroy

    void OnContactEnd(const Collision2D&) override;
};

// On a breakable: one pip per hit it has left, in a row across its middle, so the player sees
// how many more bounces it takes.
class BreakablePips : public Renderer {
public:
    GLINT_COMPONENT(BreakablePips);
    GLINT_SETTINGS(pipSize, gap, color, sortingLayerName, sortingLayerID, sortingOrder)
    static constexpr bool kRunsInEditMode = true;
    float pipSize = 0.16f;  // world units: at least 6 px on a 390-pt-wide phone
    float gap = 0.08f;
    Color color{1, 1, 1, 0.9f};

    void Build(DrawList& out) override;

private:
    std::shared_ptr<Sprite> sprite_;
};

}  // namespace glint
