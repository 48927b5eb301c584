#pragma once
// Debug drawing for level authoring and development views: lines and wire circles in world
// units, collected while `enabled` and drawn by whoever shows that view (the level editor).
// Nothing is collected in a normal game.
#include <vector>

#include "platform/scene/math.h"

namespace glint {

struct GizmoLine {
    Vec2 a, b;
    Color color;
};

class Gizmos {
public:
    static bool enabled;
    static void Line(Vec2 a, Vec2 b, Color color);
    static void WireSphere(Vec2 centre, float radius, Color color);  // its outline in the view's plane
    static std::vector<GizmoLine> Take();                            // and forget them
};

// A component that marks something of its own in the editor while its object is selected.
class SelectedGizmos {
public:
    virtual ~SelectedGizmos() = default;
    virtual void DrawSelectedGizmos() = 0;
};

}  // namespace glint
