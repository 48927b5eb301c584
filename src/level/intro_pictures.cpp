#include "level/intro_pictures.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/render/shape_distance.h"
#include "platform/render/sprite.h"

namespace glint {

namespace {

using shape::BoxDistance;
using shape::PolygonDistance;
using shape::SegmentDistance;

// Pictograms are drawn on a 64 x 64 grid, y up, strokes about 5 pixels wide so that they still
// read at the card's size on a small phone.
constexpr float kStroke = 2.6f;

float Line(Vec2 p, Vec2 a, Vec2 b, float r = kStroke) { return SegmentDistance(p, a, b) - r; }
float Disc(Vec2 p, Vec2 c, float r) { return (p - c).magnitude() - r; }
float Ring(Vec2 p, Vec2 c, float r, float w = kStroke) { return std::fabs((p - c).magnitude() - r) - w; }

// A bar of length `length` and thickness `thick` turned by `deg` (a mirror, a mover).
float Bar(Vec2 p, Vec2 c, float length, float thick, float deg) {
    float a = deg * mathf::kDeg2Rad;
    Vec2 d{std::cos(a) * length * 0.5f, std::sin(a) * length * 0.5f};
    return SegmentDistance(p, c - d, c + d) - thick * 0.5f;
}

// An arc of radius r about c from angle a0 to a1 (degrees, counter-clockwise).
float Arc(Vec2 p, Vec2 c, float r, float a0, float a1, float w = kStroke) {
    Vec2 q = p - c;
    float a = std::atan2(q.y, q.x) * mathf::kRad2Deg;
    float span = a1 - a0, rel = std::fmod(a - a0 + 720.0f, 360.0f);
    if (rel <= span) return std::fabs(q.magnitude() - r) - w;
    auto end = [&](float deg) {
        float t = deg * mathf::kDeg2Rad;
        return Vec2{c.x + std::cos(t) * r, c.y + std::sin(t) * r};
    };
    return std::min((p - end(a0)).magnitude(), (p - end(a1)).magnitude()) - w;
}

// A filled arrowhead with its tip at `tip`, pointing along `deg`.
float Head(Vec2 p, Vec2 tip, float deg, float size = 9.0f) {
    float a = deg * mathf::kDeg2Rad;
    Vec2 d{std::cos(a), std::sin(a)}, n{-d.y, d.x};
    Vec2 base = tip - d * size;
    std::array<Vec2, 3> v{{tip, base + n * (size * 0.6f), base - n * (size * 0.6f)}};
    return PolygonDistance(p, v.data(), 3);
}

// An arrow from a to b with its head at b.
float Arrow(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 d = b - a;
    float deg = std::atan2(d.y, d.x) * mathf::kRad2Deg;
    Vec2 shaftEnd = b - d.normalized() * 6.0f;
    return std::min(Line(p, a, shaftEnd), Head(p, b, deg));
}

// A line of dashes from a to b (the path something takes).
float Dashes(Vec2 p, Vec2 a, Vec2 b, int dashes) {
    float d = 1e9f;
    for (int i = 0; i < dashes; ++i) {
        float t0 = (i + 0.15f) / dashes, t1 = (i + 0.65f) / dashes;
        d = std::min(d, Line(p, a + (b - a) * t0, a + (b - a) * t1, 2.0f));
    }
    return d;
}

// The head of an arc's arrow: the arc ends at angle `deg` travelling counter-clockwise (or
// clockwise), and the head continues it from there.
float ArcHead(Vec2 p, Vec2 c, float r, float deg, bool counterClockwise) {
    float t = deg * mathf::kDeg2Rad;
    float along = deg + (counterClockwise ? 90.0f : -90.0f);
    float a = along * mathf::kDeg2Rad;
    Vec2 end{c.x + std::cos(t) * r, c.y + std::sin(t) * r};
    return Head(p, end + Vec2{std::cos(a), std::sin(a)} * 6.0f, along);
}

struct Picture {
    const char* name;
    Sprite::Shape shape;
};

const std::array<Picture, 19>& Pictures() {
    static const std::array<Picture, 19> pictures{{
        // A mirror, a dashed hop and the spot it lands on.
        {"intro_mirror_spot",
         [](Vec2 p) {
             float mirror = Bar(p, {16, 48}, 24, 7, 35);
             float spot = std::min(Ring(p, {48, 16}, 10), Disc(p, {48, 16}, 3.5f));
             return std::min({mirror, spot, Dashes(p, {22, 40}, {34, 28}, 2), Head(p, {40, 22}, -45)});
         }},
        // A mirror in its tap ring, with the step it turns.
        {"intro_rotate_tap",
         [](Vec2 p) {
             return std::min({Bar(p, {32, 32}, 30, 7, 30), Arc(p, {32, 32}, 25, 130, 380),
                              ArcHead(p, {32, 32}, 25, 20, true)});
         }},
        // A mirror inside its turning ring; the handle on the ring is dragged round.
        {"intro_rotate_gizmo",
         [](Vec2 p) {
             return std::min({Bar(p, {32, 30}, 24, 7, -30), Ring(p, {32, 30}, 20, 1.6f), Disc(p, {46, 44}, 6.5f),
                              Arc(p, {32, 30}, 27, 55, 105, 2.0f), ArcHead(p, {32, 30}, 27, 105, true)});
         }},
        // A mirror on an arm, turned by dragging its knob.
        {"intro_rotate_drag",
         [](Vec2 p) {
             return std::min({Bar(p, {18, 22}, 24, 7, 70), Line(p, {18, 22}, {42, 40}, 1.8f), Disc(p, {44, 42}, 7),
                              Arc(p, {18, 22}, 38, 6, 26, 2.0f), ArcHead(p, {18, 22}, 38, 6, false)});
         }},
        // A button held down, and the turn it keeps going.
        {"intro_rotate_hold",
         [](Vec2 p) {
             return std::min({Disc(p, {32, 32}, 9), Arc(p, {32, 32}, 22, 110, 380),
                              ArcHead(p, {32, 32}, 22, 20, true)});
         }},
        // An open shot goes through the band and comes out filled: painted.
        {"intro_filter",
         [](Vec2 p) {
             float band = std::max(BoxDistance(p, {32, 32}, {5, 26}, 3), -BoxDistance(p, {32, 32}, {2, 23}, 1));
             return std::min({band, Ring(p, {11, 32}, 6, 2.0f), Line(p, {19, 32}, {24, 32}, 2.0f),
                              Line(p, {40, 32}, {45, 32}, 2.0f), Disc(p, {53, 32}, 7)});
         }},
        // A shot passing through a bar of its own colour.
        {"intro_barrier",
         [](Vec2 p) {
             float bar = std::min(BoxDistance(p, {16, 30}, {12, 4}, 2), BoxDistance(p, {48, 30}, {12, 4}, 2));
             return std::min({bar, Disc(p, {32, 52}, 7), Dashes(p, {32, 42}, {32, 18}, 3), Head(p, {32, 6}, -90)});
         }},
        // In by one ring, out of its twin.
        {"intro_portal",
         [](Vec2 p) {
             return std::min({Ring(p, {22, 44}, 9), Ring(p, {42, 20}, 9), Dashes(p, {28, 37}, {36, 27}, 2),
                              Arrow(p, {3, 44}, {11, 44}), Arrow(p, {52, 20}, {61, 20})});
         }},
        // A mover on its rail, going both ways.
        {"intro_track",
         [](Vec2 p) {
             float rail = std::min({Line(p, {10, 24}, {54, 24}, 1.4f), Ring(p, {8, 24}, 4, 1.8f), Ring(p, {56, 24}, 4, 1.8f)});
             float mover = BoxDistance(p, {32, 24}, {9, 5}, 2);
             return std::min({rail, mover, Arrow(p, {30, 44}, {10, 44}), Arrow(p, {34, 44}, {54, 44})});
         }},
        // A block that hops along a dashed arc to its next spot.
        {"intro_hopper",
         [](Vec2 p) {
             float block = BoxDistance(p, {14, 18}, {8, 8}, 2.5f);
             float spot = Ring(p, {50, 18}, 8, 1.8f);
             float hop = Arc(p, {32, 18}, 19, 40, 150, 2.0f);
             // dashed: cut gaps into the arc
             float a = std::atan2(p.y - 18, p.x - 32) * mathf::kRad2Deg;
             if (std::fmod(a + 360.0f, 24.0f) > 14.0f) hop = std::max(hop, 3.0f);
             return std::min({block, spot, hop, ArcHead(p, {32, 18}, 19, 40, false)});
         }},
        // A block split by a crack.
        {"intro_breakable",
         [](Vec2 p) {
             float block = BoxDistance(p, {32, 32}, {24, 16}, 3);
             std::array<Vec2, 5> crack{{{26, 50}, {36, 36}, {28, 28}, {38, 14}, {40, 14}}};
             float cut = 1e9f;
             for (size_t i = 0; i + 1 < crack.size(); ++i) cut = std::min(cut, SegmentDistance(p, crack[i], crack[i + 1]) - 2.2f);
             return std::max(block, -cut);
         }},
        // A finger's tap: a dot with its ripples.
        {"intro_tappable",
         [](Vec2 p) {
             return std::min({Disc(p, {32, 32}, 7), Ring(p, {32, 32}, 15, 2.2f), Arc(p, {32, 32}, 25, 20, 160, 2.0f),
                              Arc(p, {32, 32}, 25, 200, 340, 2.0f)});
         }},
        // The shot comes in, the pusher fires a comet back the way it came.
        {"intro_pusher",
         [](Vec2 p) {
             return std::min({BoxDistance(p, {52, 32}, {6, 22}, 2), Disc(p, {10, 46}, 5), Arrow(p, {17, 46}, {40, 46}),
                              Arrow(p, {40, 18}, {18, 18}), Ring(p, {11, 18}, 5, 2.0f)});
         }},
        // A satellite swinging round the centre that pulls it.
        {"intro_pull",
         [](Vec2 p) {
             float swing = Arc(p, {30, 24}, 26, 62, 150, 2.0f);
             return std::min({Disc(p, {30, 24}, 6), Disc(p, {46.5f, 44}, 7), Arrow(p, {41, 37}, {35, 30}), swing,
                              ArcHead(p, {30, 24}, 26, 150, true)});
         }},
        // A lamp's rays reach the sensor's ring; a block's shadow leaves the other side dark.
        {"intro_sensor",
         [](Vec2 p) {
             return std::min({Disc(p, {12, 32}, 6), Line(p, {20, 38}, {40, 48}, 1.6f), Line(p, {20, 26}, {40, 16}, 1.6f),
                              Line(p, {21, 32}, {40, 32}, 1.6f), std::min(Ring(p, {50, 32}, 8), Disc(p, {50, 32}, 3)),
                              BoxDistance(p, {38, 50}, {3, 6}, 1)});
         }},
        // A lamp, a dashed hop and the spot it lands on.
        {"intro_lamp_spot",
         [](Vec2 p) {
             float lamp = std::min(Disc(p, {16, 48}, 6), Ring(p, {16, 48}, 11, 1.4f));
             float spot = std::min(Ring(p, {48, 16}, 10), Disc(p, {48, 16}, 3.5f));
             return std::min({lamp, spot, Dashes(p, {24, 40}, {36, 28}, 2), Head(p, {40, 22}, -45)});
         }},
        // A switch tapped, and the lamp it lights.
        {"intro_lamp_switch",
         [](Vec2 p) {
             float lamp = std::min({Disc(p, {44, 40}, 7), Line(p, {44, 52}, {44, 58}, 1.6f), Line(p, {56, 40}, {61, 40}, 1.6f),
                                    Line(p, {32, 40}, {27, 40}, 1.6f), Line(p, {52, 48}, {56, 52}, 1.6f)});
             return std::min({lamp, Disc(p, {16, 18}, 5), Ring(p, {16, 18}, 11, 2.0f)});
         }},
        // Rays stop at the screen; the shot flies on through it.
        {"intro_light_screen",
         [](Vec2 p) {
             float screen = std::max(BoxDistance(p, {36, 32}, {4, 24}, 1), -BoxDistance(p, {36, 32}, {1.5f, 21.5f}, 0.5f));
             return std::min({screen, Disc(p, {10, 48}, 6), Line(p, {17, 50}, {30, 54}, 1.6f),
                              Line(p, {17, 45}, {30, 41}, 1.6f), Disc(p, {10, 16}, 5), Dashes(p, {18, 16}, {50, 16}, 4),
                              Head(p, {58, 16}, 0)});
         }},
        // Rays pass the glass; the shot bounces off it.
        {"intro_glass",
         [](Vec2 p) {
             float glass = BoxDistance(p, {36, 32}, {2, 24}, 1);
             return std::min({glass, Disc(p, {10, 48}, 6), Line(p, {17, 48}, {58, 48}, 1.6f), Disc(p, {10, 16}, 5),
                              Line(p, {16, 16}, {31, 22}, 2.0f), Arrow(p, {31, 22}, {16, 30})});
         }},
    }};
    return pictures;
}

}  // namespace

void DefineIntroPictures() {
    for (const Picture& picture : Pictures()) Sprite::DefineShape(picture.name, 64, 64, picture.shape);
}

}  // namespace glint
