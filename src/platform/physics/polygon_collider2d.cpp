/*
 * Gives access to a collider's paths and turns them into outline points and physics shapes.
 * SetPath stores a path and ends in Refresh, while BuildShapes hands each path to the sink as its
 * own polygon.
 */
#include "platform/physics/polygon_collider2d.h"

#include "platform/scene/log.h"

namespace glint {

// The reference points into paths, so a SetPath that grows the list can leave it dangling.
const std::vector<Vec2>& PolygonCollider2D::GetPath(int index) const {
    static const std::vector<Vec2> none;
    if (index < 0 || index >= pathCount()) {
        Log::Error("path index " + std::to_string(index) + " out of range (" + std::to_string(pathCount()) +
                       " paths)", DescribeComponent(this));
        return none;
    }
    return paths[static_cast<size_t>(index)];
}

void PolygonCollider2D::SetPath(int index, std::vector<Vec2> points) {
    if (index < 0) {
        Log::Error("path index " + std::to_string(index) + " is negative", DescribeComponent(this));
        return;
    }
    // Growing may leave gaps: SetPath(3) on a single path makes paths 1 and 2 empty, and
    // BuildShapes reports both.
    if (index >= pathCount()) paths.resize(static_cast<size_t>(index) + 1);
    paths[static_cast<size_t>(index)] = std::move(points);
    Refresh();
}

// Appends points in local space, with no mark where one path ends.
bool PolygonCollider2D::GetOutlinePoints(std::vector<Vec2>& out) const {
    for (auto& path : paths)
        for (Vec2 p : path) out.push_back(offset + p);
    return true;
}

bool PolygonCollider2D::BuildShapes(ShapeSink& sink) const {
    bool ok = true;
    std::vector<Vec2> world;
    for (size_t i = 0; i < paths.size(); ++i) {
        // A short path is skipped and the others are still built, but the result is false.
        if (paths[i].size() < 3) {
            Log::Error("path " + std::to_string(i) + " has fewer than 3 points", DescribeComponent(this));
            ok = false;
            continue;
        }
        world.clear();
        for (Vec2 p : paths[i]) world.push_back(WorldPoint(p));
        sink.Polygon(world.data(), static_cast<int>(world.size()), 0);
    }
    return ok;
}

}  // namespace glint
