/*
 * Builds the benchmark scenes as plain data and converts them to level and project JSON. AllScenes
 * fills one slot per scene constant, partly by hand and partly through the seeded generators in
 * the first unnamed namespace, which place shapes by rejection: draw a candidate, test it with
 * Clear, and keep it or draw again. Later scenes reuse earlier ones by copy, so the order in which
 * the slots are filled matters. SceneJson then writes one scene as camera, lights, shapes and
 * moving bodies, and ProjectJson lists the scenes with the layers, tags and physics settings they
 * share. Apart from the local Rng objects nothing holds state between calls.
 */
#include "bench/scenes.h"

#include <cmath>
#include <cstdint>

namespace glint::bench {

namespace {
// Fixed seeds: every run and every level file holds the same geometry.
struct Rng {
    // The state must not be zero, because the shifts and xors in Next would then return zero
    // forever. The + 1 covers seed 0, which gives state 1.
    uint64_t s;
    explicit Rng(uint64_t seed) : s(seed * 0x9E3779B97F4A7C15ull + 1) {}
    // A 64-bit xorshift step; the top 24 bits become the result. A float holds 24 bits exactly, so
    // the largest value is 1 - 2^-24 and 1 is not reached: Next() * 4 cut to an int gives 0 to 3.
    // Each call advances the state, so adding, removing or reordering a draw changes all the
    // geometry drawn after it.
    float Next() {  // 0..1
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        return static_cast<float>((s >> 40) & 0xFFFFFF) / static_cast<float>(0x1000000);
    }
    float Range(float a, float b) { return a + (b - a) * Next(); }
};

// Radius of a circle around the shape's position that holds the shape at any rotation. A box gives
// half its diagonal, so 1 x 1 gives about 0.71; polygons and edges give the distance of their
// farthest point from the local origin, and 0 without points.
float BoundRadius(const ShapeDef& s) {
    switch (s.kind) {
        case ShapeDef::Kind::Box: return 0.5f * std::sqrt(s.size.x * s.size.x + s.size.y * s.size.y);
        case ShapeDef::Kind::Circle: return s.radius;
        default: {
            float r = 0;
            for (Vec2 p : s.points) r = std::fmax(r, p.magnitude());
            return r;
        }
    }
}

ShapeDef Box(Vec2 at, Vec2 size, float rotation = 0) {
    ShapeDef s;
    s.kind = ShapeDef::Kind::Box;
    s.position = at;
    s.size = size;
    s.rotation = rotation;
    return s;
}

ShapeDef Circle(Vec2 at, float r) {
    ShapeDef s;
    s.kind = ShapeDef::Kind::Circle;
    s.position = at;
    s.radius = r;
    return s;
}

ShapeDef Edge(Vec2 at, std::vector<Vec2> pts, float rotation = 0) {
    ShapeDef s;
    s.kind = ShapeDef::Kind::Edge;
    s.position = at;
    s.points = std::move(pts);
    s.rotation = rotation;
    return s;
}

// Corners sit at equal angle steps, each pulled in to between 0.75 r and r. The outline stays
// convex while the cosine of the step is below 0.75: at six corners the line between two
// neighbours at r passes the middle corner's direction at 0.5 r, inside the 0.75 r minimum. That
// holds up to eight corners; from nine on (cosine 0.766) a corner could turn inward.
ShapeDef ConvexPolygon(Rng& rng, Vec2 at, int corners, float r) {
    ShapeDef s;
    s.kind = ShapeDef::Kind::Polygon;
    s.position = at;
    s.rotation = rng.Range(0, 360);
    for (int i = 0; i < corners; ++i) {
        float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(corners);
        float rr = r * rng.Range(0.75f, 1.0f);
        s.points.push_back({std::cos(a) * rr, std::sin(a) * rr});
    }
    return s;
}

// Compares bounding circles, not outlines, so it may turn down a place that would fit but does not
// accept an overlap. Two 1 x 1 boxes with a gap of 0.15 need centres at least 0.71 + 0.71 + 0.15 =
// 1.57 apart.
bool Clear(const std::vector<ShapeDef>& shapes, Vec2 at, float r, float gap) {
    for (const auto& o : shapes)
        if ((o.position - at).magnitude() < r + BoundRadius(o) + gap) return false;
    return true;
}

// Twenty boxes and five circles around a light at the origin, all within range 8.
std::vector<ShapeDef> SceneBShapes() {
    Rng rng(2);
    std::vector<ShapeDef> out;
    int boxes = 0, circles = 0;
    while (boxes < 20 || circles < 5) {
        float a = rng.Range(0, 6.2831853f), d = rng.Range(1.6f, 6.8f);
        Vec2 at{std::cos(a) * d, std::sin(a) * d};
        // About one candidate in five is a circle until one kind is full; then the other kind is
        // forced. The random draw is skipped in both forced cases, which also shifts the draws
        // that follow.
        bool circle = circles < 5 && (boxes >= 20 || rng.Next() < 0.2f);
        ShapeDef s = circle ? Circle(at, rng.Range(0.3f, 0.6f))
                             : Box(at, {rng.Range(0.3f, 1.0f), rng.Range(0.3f, 1.0f)}, rng.Range(0, 90));
        // Keeps the whole shape inside the light's range and leaves one unit free around the
        // light. A 1 x 1 box at distance 1.6 is dropped, since 1.6 - 0.71 = 0.89. A dropped
        // candidate leaves the counts as they were.
        if (d + BoundRadius(s) > 7.9f || d - BoundRadius(s) < 1.0f || !Clear(out, at, BoundRadius(s), 0.15f)) continue;
        out.push_back(s);
        (circle ? circles : boxes) += 1;
    }
    return out;
}

// 200 mixed colliders over 40 x 40: 80 boxes, 50 circles, 40 convex polygons, 30 edges.
std::vector<ShapeDef> SceneCShapes() {
    Rng rng(3);
    std::vector<ShapeDef> out;
    int made[4] = {0, 0, 0, 0};
    // Indexed by kind, as in the switch below. The sum must equal the 200 of the loop condition:
    // with a smaller sum all kinds would fill up and the loop would not end.
    const int want[4] = {80, 50, 40, 30};
    while (out.size() < 200) {
        int kind = static_cast<int>(rng.Next() * 4) % 4;
        if (made[kind] >= want[kind]) continue;
        Vec2 at{rng.Range(-19, 19), rng.Range(-19, 19)};
        ShapeDef s;
        switch (kind) {
            case 0: s = Box(at, {rng.Range(0.4f, 1.6f), rng.Range(0.4f, 1.6f)}, rng.Range(0, 90)); break;
            case 1: s = Circle(at, rng.Range(0.3f, 0.8f)); break;
            // Three to six corners, within the range where ConvexPolygon keeps its outline convex.
            case 2: s = ConvexPolygon(rng, at, 3 + static_cast<int>(rng.Next() * 4) % 4, rng.Range(0.5f, 1.0f)); break;
            default: {
                std::vector<Vec2> pts{{0, 0}};
                // One or two segments, chained from the local origin. Two segments of up to 2
                // units can reach 4 from the position, which is why BoundRadius looks at the
                // points.
                int n = 1 + static_cast<int>(rng.Next() * 2) % 2;
                Vec2 p{};
                for (int i = 0; i < n; ++i) {
                    float a = rng.Range(0, 6.2831853f), l = rng.Range(0.8f, 2.0f);
                    p = p + Vec2{std::cos(a) * l, std::sin(a) * l};
                    pts.push_back(p);
                }
                s = Edge(at, pts);
            }
        }
        if (!Clear(out, at, BoundRadius(s), 0.1f)) continue;
        out.push_back(s);
        made[kind] += 1;
    }
    return out;
}

// Lights stand at least 0.3 outside the bounding circles of the shapes and more than 7 apart. With
// a range of 6 the lit areas of neighbours can still overlap. There is no limit on attempts, so a
// change to the spacing, area or count must leave room for all eight.
std::vector<LightDef> SceneCLights(const std::vector<ShapeDef>& shapes) {
    Rng rng(33);
    std::vector<LightDef> out;
    const Color colors[4] = {{1, 0.9f, 0.7f, 1}, {0.6f, 0.8f, 1, 1}, {1, 0.6f, 0.6f, 1}, {0.7f, 1, 0.7f, 1}};
    while (out.size() < 8) {
        Vec2 at{rng.Range(-14, 14), rng.Range(-14, 14)};
        if (!Clear(shapes, at, 0, 0.3f)) continue;
        bool far = true;
        for (auto& l : out) far = far && (l.position - at).magnitude() > 7;
        if (!far) continue;
        LightDef l;
        l.position = at;
        l.range = 6;
        if (out.size() >= 5) {  // the last three are spot lights
            // out.size() is 5, 6 and 7 here, which gives 60, 90 and 120 degrees.
            l.angle = 60 + 30 * static_cast<float>(out.size() - 5);
            l.rotation = rng.Range(0, 360);
        }
        l.color = colors[out.size() % 4];
        out.push_back(l);
    }
    return out;
}
}  // namespace

// Gives one position per frame and an empty path for zero or fewer frames. The two diagonals do
// not join: at t = 0.5 the position jumps from near (18, 18) to (18, -18). Five frames give (-18,
// -18), (0, 0), (18, -18), (0, 0), (-18, 18).
std::vector<Vec2> SweepPath(int frames) {
    // Corner to corner through the clutter, then back along the other diagonal.
    std::vector<Vec2> out;
    for (int i = 0; i < frames; ++i) {
        // The divisor is frames - 1 so that the last frame lands on t = 1; a single frame divides
        // by 1 and stays at the start.
        float t = static_cast<float>(i) / static_cast<float>(frames > 1 ? frames - 1 : 1);
        if (t < 0.5f) {
            float u = t * 2;
            out.push_back({-18 + 36 * u, -18 + 36 * u});
        } else {
            float u = (t - 0.5f) * 2;
            out.push_back({18 - 36 * u, -18 + 36 * u});
        }
    }
    return out;
}

std::vector<SceneDef> AllScenes() {
    // Sized once and not resized below, so the references into it stay valid.
    std::vector<SceneDef> out(kSceneCount);

    SceneDef& a = out[kSceneA];
    a.name = "Bench A: nothing in range";
    a.file = "a_empty.json";
    a.viewSize = 24;
    a.lights.push_back({{0, 0}, 5});
    for (int i = 0; i < 10; ++i) {
        // 0.628 is about a tenth of a full turn, so the ten boxes form a ring. At distance 14
        // their nearest corners are over 13 from the light, well beyond its range of 5.
        float ang = 0.628f * static_cast<float>(i);
        a.shapes.push_back(Box({std::cos(ang) * 14, std::sin(ang) * 14}, {1, 1}, 10.0f * static_cast<float>(i)));
    }

    SceneDef& b = out[kSceneB];
    b.name = "Bench B: 20 boxes and 5 circles";
    b.file = "b_boxes_circles.json";
    b.viewSize = 15;
    b.shapes = SceneBShapes();
    b.lights.push_back({{0, 0}, 8});

    SceneDef& c = out[kSceneC];
    c.name = "Bench C: 8 lights, 200 colliders";
    c.file = "c_mixed.json";
    c.viewSize = 36;
    c.shapes = SceneCShapes();
    c.lights = SceneCLights(c.shapes);

    SceneDef& d = out[kSceneD];
    // Copies B's shapes and view, so B must be filled first. Name, file and lights are then
    // replaced.
    d = b;
    d.name = "Bench D: spot light in scene B";
    d.file = "d_spot.json";
    d.lights = {{{0, 0}, 8, 90, 0}};

    SceneDef& e = out[kSceneE];
    e.name = "Bench E: dense clutter";
    e.file = "e_clutter.json";
    e.viewSize = 36;
    {
        Rng rng(5);
        // No Clear test here: the boxes may overlap each other and the light.
        for (int i = 0; i < 2000; ++i)
            e.shapes.push_back(Box({rng.Range(-20, 20), rng.Range(-20, 20)}, {rng.Range(0.2f, 0.5f), rng.Range(0.2f, 0.5f)},
                                   rng.Range(0, 90)));
    }
    // The light starts at the first point of the sweep, (-18, -18).
    e.lights.push_back({SweepPath(2)[0], 4});

    SceneDef& f = out[kSceneF];
    f.name = "Bench F: degenerate geometry";
    f.file = "f_degenerate.json";
    f.viewSize = 40;
    // The four groups below lie side by side along x, with lights at -1, 20, 40 and 60. Their
    // range of 5 keeps each light to its own group; keep that distance when adding shapes.
    f.viewCenter = {30, 0};
    // 1: boxes sharing corners and sides, a 3 x 3 grid of unit cells.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if ((i + j) % 2 == 0 || i == 1) f.shapes.push_back(Box({1.5f + i, -1 + static_cast<float>(j)}, {1, 1}));
    // The grid has seven boxes: the middle column is full and the outer two lack their centre
    // cell, so the light faces a notch.
    f.lights.push_back({{-1, 0.0f}, 5});
    // 2: touching and collinear edges, one of them pointing straight at the light.
    f.shapes.push_back(Edge({20, 0}, {{-3, 2}, {-1, 2}}));
    f.shapes.push_back(Edge({20, 0}, {{-1, 2}, {1, 2}}));
    f.shapes.push_back(Edge({20, 0}, {{1, 2}, {3, 2}, {3, -1}}));
    f.shapes.push_back(Edge({20, 0}, {{1, 0}, {3, 0}}));        // radial: seen end on
    f.shapes.push_back(Edge({20, 0}, {{-1, -1.5f}, {-3, -3}}));  // radial too
    f.shapes.push_back(Box({20, -2.5f}, {1, 1}));
    f.shapes.push_back(Box({21, -2.5f}, {1, 1}));                // shares a side with the one before
    f.lights.push_back({{20, 0}, 5});
    // 3: a light exactly on the corner two boxes share.
    f.shapes.push_back(Box({40.5f, 0.5f}, {1, 1}));
    f.shapes.push_back(Box({39.5f, -0.5f}, {1, 1}));
    f.shapes.push_back(Box({42.5f, -1.5f}, {1, 1}));
    f.lights.push_back({{40, 0}, 5});
    // 4: long walls crossing the range boundary, one nearly tangent to it.
    f.shapes.push_back(Box({60, 2}, {30, 0.4f}));
    f.shapes.push_back(Box({60, -3}, {30, 0.4f}, 10));
    // At distance 4.99 from a light of range 5, only about 0.63 of this 20 unit edge lies inside
    // the circle.
    f.shapes.push_back(Edge({60, 0}, {{4.99f, -10}, {4.99f, 10}}));
    f.lights.push_back({{60, 0}, 5});

    SceneDef& s = out[kStress];
    // Needs C complete, lights included. The bodies are tested against c.shapes, and the walls go
    // into the copy alone, so scene C keeps its 200 colliders.
    s = c;
    s.name = "Bench stress: scene C and 50 moving bodies";
    s.file = "stress.json";
    {
        Rng rng(7);
        while (s.bodies.size() < 50) {
            Vec2 at{rng.Range(-18, 18), rng.Range(-18, 18)};
            if (!Clear(c.shapes, at, 0.3f, 0.2f)) continue;
            bool free = true;
            // Two balls of radius 0.3 touch at 0.6, so 0.8 leaves a gap of more than 0.2 at the
            // start.
            for (auto& o : s.bodies) free = free && (o.position - at).magnitude() > 0.8f;
            if (!free) continue;
            s.bodies.push_back({at, 0.3f, rng.Range(3, 6), rng.Range(0, 360)});
        }
    }
    // Walls keep the balls in the area; they are four more colliders.
    s.shapes.push_back(Box({0, 21}, {44, 1}));
    // The inner faces lie at 20.5 on all four sides, clear of the balls, which start within 18.3.
    // Each wall is 44 long and reaches 22, so the corners overlap and leave no opening.
    s.shapes.push_back(Box({0, -21}, {44, 1}));
    s.shapes.push_back(Box({21, 0}, {1, 44}));
    s.shapes.push_back(Box({-21, 0}, {1, 44}));
    return out;
}

namespace {
// The braces give a JSON array of two numbers. Floats are widened to double, so 0.3f is written as
// 0.30000001192092896.
nlohmann::json V(Vec2 v) { return {v.x, v.y}; }
nlohmann::json C(Color c) { return {c.r, c.g, c.b, c.a}; }
nlohmann::json Points(const std::vector<Vec2>& pts) {
    // Starts as an explicit array so that an empty list is written as [] and not as null.
    nlohmann::json a = nlohmann::json::array();
    for (Vec2 p : pts) a.push_back(V(p));
    return a;
}
}  // namespace

nlohmann::json SceneJson(const SceneDef& s) {
    using nlohmann::json;
    json objects = json::array();
    objects.push_back({{"id", "camera"},
                       {"name", "Main Camera"},
                       {"tag", "MainCamera"},
                       {"position", {s.viewCenter.x, s.viewCenter.y, -10}},
                       {"components",
                        {{{"type", "Camera"}, {"orthographicSize", s.viewSize}, {"backgroundColor", {0.05, 0.05, 0.08, 1}}},
                         {{"type", "LightCameraRenderer"}, {"Material", "Sprites-Default"}}}}});
    for (size_t i = 0; i < s.lights.size(); ++i) {
        const LightDef& l = s.lights[i];
        // Ids combine a kind with an index, which keeps them distinct within a scene. SortingLayer
        // 7 must match the id of the "Light" layer in ProjectJson, and the index as OrderInLayer
        // gives each light its own place in that layer.
        objects.push_back({{"id", "light" + std::to_string(i)},
                           {"position", V(l.position)},
                           {"rotation", l.rotation},
                           {"components",
                            {{{"type", "Light2D"},
                              {"Range", l.range},
                              {"Angle", l.angle},
                              {"LightColor", C(l.color)},
                              {"SortingLayer", 7},
                              {"OrderInLayer", static_cast<int>(i)}}}}});
    }
    const json grey = {0.35, 0.35, 0.4, 1};
    for (size_t i = 0; i < s.shapes.size(); ++i) {
        const ShapeDef& sh = s.shapes[i];
        json comps = json::array();
        switch (sh.kind) {
            case ShapeDef::Kind::Box:
                comps.push_back({{"type", "BoxCollider2D"}, {"size", V(sh.size)}});
                comps.push_back({{"type", "SpriteRenderer"}, {"sprite", "box"}, {"color", grey}, {"size", V(sh.size)}});
                break;
            case ShapeDef::Kind::Circle:
                comps.push_back({{"type", "CircleCollider2D"}, {"radius", sh.radius}});
                // The sprite takes a full size where the collider takes a radius, hence the
                // doubling.
                comps.push_back({{"type", "SpriteRenderer"},
                                 {"sprite", "circle"},
                                 {"color", grey},
                                 {"size", {2 * sh.radius, 2 * sh.radius}}});
                break;
            case ShapeDef::Kind::Polygon:
                // "paths" is a list of outlines, here with a single one. Polygons and edges get no
                // SpriteRenderer, unlike boxes and circles.
                comps.push_back({{"type", "PolygonCollider2D"}, {"paths", json::array({Points(sh.points)})}});
                break;
            case ShapeDef::Kind::Edge:
                comps.push_back({{"type", "EdgeCollider2D"}, {"points", Points(sh.points)}});
                break;
        }
        objects.push_back({{"id", "shape" + std::to_string(i)},
                           {"position", V(sh.position)},
                           {"rotation", sh.rotation},
                           {"components", comps}});
    }
    for (size_t i = 0; i < s.bodies.size(); ++i) {
        const BodyDef& b = s.bodies[i];
        // Degrees to radians. The heading goes into localDir and not into a rotation: 90 gives
        // roughly (0, 1, 0).
        const float a = b.heading * 0.017453292f;
        objects.push_back({{"id", "ball" + std::to_string(i)},
                           {"position", V(b.position)},
                           {"components",
                            {{{"type", "Rigidbody2D"}, {"gravityScale", 0}, {"angularDrag", 0}},
                             {{"type", "CircleCollider2D"}, {"radius", b.radius}, {"material", "Bouncy"}},
                             {{"type", "SetInitialVelocity"}, {"speed", b.speed}, {"localDir", {std::cos(a), std::sin(a), 0}}},
                             {{"type", "SpriteRenderer"},
                              {"sprite", "circle"},
                              {"color", {0.8, 0.5, 0.3, 1}},
                              {"size", {2 * b.radius, 2 * b.radius}}}}}});
    }
    return {{"name", s.name}, {"objects", objects}};
}

nlohmann::json ProjectJson(const std::vector<SceneDef>& scenes) {
    using nlohmann::json;
    json list = json::array();
    // The list keeps the order of the vector, so the scenes of AllScenes get their kScene
    // constants as positions. The level JSON has to be stored under this same path.
    for (const auto& s : scenes) list.push_back({{"name", s.name}, {"path", "scenes/" + s.file}});
    json layers = json::array({"Default"});
    // The tag, and the sorting layer with id 7, are those SceneJson writes into each level.
    // Gravity is zero for the whole project, and a step of 0.02 means 50 physics steps per second.
    return {{"scenes", list},
            {"layers", layers},
            {"sortingLayers", json::array({json{{"name", "Background"}, {"id", 1}}, json{{"name", "Default"}, {"id", 0}},
                                           json{{"name", "Light"}, {"id", 7}}})},
            {"tags", json::array({"MainCamera"})},
            {"physics", {{"gravity", {0, 0}}, {"fixedDeltaTime", 0.02}}}};
}

}  // namespace glint::bench
