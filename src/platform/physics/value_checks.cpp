// What level data may hand the physics engine: finite values inside limits.h's ranges, shapes
// with an area. Box2D asserts (and ends the game) on most of what these refuse.
#include <cmath>
#include <string>

#include "platform/scene/limits.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/circle_collider2d.h"
#include "platform/physics/edge_collider2d.h"
#include "platform/physics/polygon_collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/scene/transform.h"

namespace glint {
namespace {

using Problems = std::vector<std::pair<std::string, std::string>>;

// %g keeps six significant digits, so 32 bytes hold any float, including inf and nan. 100000
// prints as 100000, 1000000 as 1e+06.
std::string Num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

// Both ends count as inside; NaN and infinities do not.
bool InRange(float v, float lo, float hi) { return std::isfinite(v) && v >= lo && v <= hi; }

void Range(Problems& out, const char* setting, float v, float lo, float hi, const char* unit = "") {
    if (!InRange(v, lo, hi))
        out.emplace_back(setting, std::string("must lie from ") + Num(lo) + " to " + Num(hi) + unit + " (is " + Num(v) + ")");
}

// Points of a shape: within the coordinate range, in the object's space and once scaled.
bool PointsFit(const std::vector<Vec2>& pts, Vec2 offset, float scale) {
    // The offset is added before scaling: x = 3 with offset 1 at scale 2 is tested as 8. An empty
    // list passes, so callers check the point count themselves.
    for (Vec2 p : pts) {
        Vec2 q = offset + p;
        if (!limits::Within(q.x * scale, limits::kMaxCoordinate) || !limits::Within(q.y * scale, limits::kMaxCoordinate))
            return false;
    }
    return true;
}

// Twice the signed area of a closed path.
double Area2(const std::vector<Vec2>& pts) {
    // Summed in double, since products of large coordinates would lose their small differences in
    // float. The sign is positive for counter-clockwise paths, so callers wanting a size take the
    // absolute value.
    double a = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        // The modulo joins the last point back to the first. The unit square gives 0 + 1 + 1 + 0 =
        // 2, twice its area.
        Vec2 p = pts[i], q = pts[(i + 1) % pts.size()];
        a += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
    }
    return a;
}

}  // namespace

void Rigidbody2D::CheckLoadedValues(Problems& out) const {
    // Not done through Range, whose lower end is inclusive: a mass of exactly 0 must be refused.
    if (!(std::isfinite(mass) && mass > 0 && mass <= limits::kMaxMass))
        out.emplace_back("mass", "must be above 0 and at most " + Num(limits::kMaxMass) + " kg (is " + Num(mass) + ")");
    Range(out, "gravityScale", gravityScale, -limits::kMaxGravityScale, limits::kMaxGravityScale);
    Range(out, "linearDrag", linearDrag, 0, limits::kMaxDrag);
    Range(out, "angularDrag", angularDrag, 0, limits::kMaxDrag);
}

// The part shared by all the colliders below, which each call it first and then append their own
// problems. Nothing stops at the first bad setting, so one pass can report several.
void Collider2D::CheckLoadedValues(Problems& out) const {
    if (!limits::Within(offset.x, limits::kMaxCoordinate) || !limits::Within(offset.y, limits::kMaxCoordinate))
        out.emplace_back("offset", "each part must lie within -" + Num(limits::kMaxCoordinate) + " to " +
                                       Num(limits::kMaxCoordinate) + " m");
    Range(out, "density", density, 0, limits::kMaxDensity);
}

void BoxCollider2D::CheckLoadedValues(Problems& out) const {
    Collider2D::CheckLoadedValues(out);
    float s = WorldRadiusScale();
    // The raw sides are tested before scaling, and the size limit only applies once they are
    // positive and finite, so size yields at most one problem. The limit is written as a negated
    // <=, so a product that came out NaN is reported too.
    if (!(size.x > 0 && size.y > 0 && std::isfinite(size.x) && std::isfinite(size.y)))
        out.emplace_back("size", "both sides must be above 0 (are " + Num(size.x) + ", " + Num(size.y) + ")");
    else if (!(size.x * s <= limits::kMaxSize && size.y * s <= limits::kMaxSize))
        out.emplace_back("size", "is " + Num(std::fmax(size.x, size.y) * s) + " m once scaled; at most " +
                                     Num(limits::kMaxSize) + " m");
    // The sign is tested on the unscaled radius as well, because a scale of 0 would turn -1 into a
    // zero that passes the range.
    if (!InRange(edgeRadius * s, 0, limits::kMaxSize) || edgeRadius < 0)
        out.emplace_back("edgeRadius", "must be 0 or more and at most " + Num(limits::kMaxSize) + " m once scaled");
}

void CircleCollider2D::CheckLoadedValues(Problems& out) const {
    Collider2D::CheckLoadedValues(out);
    float s = WorldRadiusScale();
    // As with the box, the scaled limit is only tried on a radius that is valid by itself, so a
    // single message results.
    if (!(std::isfinite(radius) && radius > 0)) out.emplace_back("radius", "must be above 0 (is " + Num(radius) + ")");
    else if (!(radius * s <= limits::kMaxSize))
        out.emplace_back("radius", "is " + Num(radius * s) + " m once scaled; at most " + Num(limits::kMaxSize) + " m");
}

void EdgeCollider2D::CheckLoadedValues(Problems& out) const {
    Collider2D::CheckLoadedValues(out);
    float s = WorldRadiusScale();
    // These tests form a chain, so only the first that fails is reported for the list as a whole.
    if (points.size() < 2) out.emplace_back("points", "an edge needs at least 2 points");
    else if (points.size() > limits::kMaxShapePoints)
        out.emplace_back("points", "more than " + std::to_string(limits::kMaxShapePoints) + " points");
    else if (!PointsFit(points, offset, s))
        out.emplace_back("points", "every point must lie within -" + Num(limits::kMaxCoordinate) + " to " +
                                       Num(limits::kMaxCoordinate) + " m once scaled");
    // Writing i + 1 < size keeps an empty list from wrapping the unsigned size. The gap is
    // measured after scaling: points 0.004 apart are refused at scale 1 but pass at scale 2, where
    // they are 0.008 apart.
    for (size_t i = 0; i + 1 < points.size(); ++i)
        if (Vec2::Distance(points[i], points[i + 1]) * s <= 0.005f) {
            // Names the later point of the pair by its zero-based index, and the loop ends there,
            // so just the first repeat is listed.
            out.emplace_back("points/" + std::to_string(i + 1), "repeats the point before it (segments need a length)");
            break;
        }
    if (!InRange(edgeRadius * s, 0, limits::kMaxSize) || edgeRadius < 0)
        out.emplace_back("edgeRadius", "must be 0 or more and at most " + Num(limits::kMaxSize) + " m once scaled");
}

void PolygonCollider2D::CheckLoadedValues(Problems& out) const {
    Collider2D::CheckLoadedValues(out);
    float s = WorldRadiusScale();
    if (paths.empty()) out.emplace_back("paths", "a polygon needs at least one path");
    // Each path is judged separately and gets at most one problem, under its own index.
    for (size_t i = 0; i < paths.size(); ++i) {
        const auto& path = paths[i];
        std::string where = "paths/" + std::to_string(i);
        // Comes before the search for distinct points, whose cost grows with the square of the
        // count; the continue keeps oversized paths out of it.
        if (path.size() > limits::kMaxShapePoints) {
            out.emplace_back(where, "more than " + std::to_string(limits::kMaxShapePoints) + " points");
            continue;
        }
        if (!PointsFit(path, offset, s)) {
            out.emplace_back(where, "every point must lie within -" + Num(limits::kMaxCoordinate) + " to " +
                                        Num(limits::kMaxCoordinate) + " m once scaled");
            continue;
        }
        // Box2D merges points closer than its linear slop; what is left must enclose an area.
        std::vector<Vec2> distinct;
        for (Vec2 p : path) {
            bool seen = false;
            // Compares with the points kept so far, not with the previous one. At scale 1, points
            // at 0, 0.004 and 0.008 on a line leave 0 and 0.008.
            for (Vec2 q : distinct) seen = seen || Vec2::Distance(p, q) * s <= 0.005f;
            if (!seen) distinct.push_back(p);
        }
        // The area is taken over the whole path, not the distinct points, and multiplied by the
        // scale twice because area grows with its square: a triangle with both legs 1 has a
        // doubled area of 1, and 0.25 at scale 0.5.
        if (distinct.size() < 3) out.emplace_back(where, "a path needs at least 3 distinct points");
        else if (std::fabs(Area2(path)) * s * s <= 1e-6)
            out.emplace_back(where, "the points lie on one line (the path has no area)");
    }
}

}  // namespace glint
