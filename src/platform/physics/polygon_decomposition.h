#pragma once
// Splits a simple polygon into convex pieces of at most `maxVertices` corners: ear clipping,
// then merging neighbouring triangles while they stay convex.
#include <vector>

#include "platform/scene/math.h"

namespace glint {

// Appends the pieces (each counter-clockwise) to `out`. Returns false when the outline is not
// simple (crossing itself) or has no area; whatever pieces could be cut are still appended.
bool DecomposePolygon(const std::vector<Vec2>& outline, int maxVertices, std::vector<std::vector<Vec2>>& out);

}  // namespace glint
