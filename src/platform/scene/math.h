#pragma once
// Single-precision vectors, rotations and colours shared by the runtime and the game.
// Angles are degrees unless a name says radians; a 2D rotation turns +x toward +y.
#include <cmath>
#include <cstdint>
#include <limits>

namespace glint {

namespace mathf {
inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kRad2Deg = 57.29578f;  // degrees per radian
inline constexpr float kDeg2Rad = kPi / 180.0f;  // radians per degree
// The smallest positive single-precision value; "zero" tests in the game compare against it.
inline constexpr float kEpsilon = std::numeric_limits<float>::denorm_min();

// Approximate equality scaled to the operands' magnitude.
inline bool Approximately(float a, float b) {
    float m = std::fmax(std::fabs(a), std::fabs(b));
    return std::fabs(b - a) < std::fmax(1e-6f * m, kEpsilon * 8.0f);
}
// a + b held to the int range: stored counters and level offsets stop at the end instead of
// wrapping to the other sign.
inline int SaturatingAdd(int a, int b) {
    int sum;
    if (__builtin_add_overflow(a, b, &sum)) return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
    return sum;
}
// v held to [lo, hi] (lo <= hi expected); a NaN v comes back as NaN.
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }  // a at t = 0, b at t = 1; t clamped to 0..1
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }  // t outside 0..1 goes past a or b
// Wraps to [0, length) for length > 0 (a tiny negative t can round up to length itself).
inline float Repeat(float t, float length) {
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}
// An angle in degrees brought into [0, 360) (never 360 itself, which float rounding of a tiny
// negative angle would otherwise give).
inline float Wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    if (r >= 360.0f) r -= 360.0f;
    return r;
}
// Shortest signed difference from a to b, in -180..180.
inline float DeltaAngle(float a, float b) {
    float d = Repeat(b - a, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return d;
}
// current turned the short way toward target by maxDelta degrees, or target itself once it is
// nearer than that; the result is not wrapped into 0..360.
inline float MoveTowardsAngle(float current, float target, float maxDelta) {
    float d = DeltaAngle(current, target);
    if (-maxDelta < d && d < maxDelta) return target;
    return current + (d > 0 ? maxDelta : -maxDelta);
}
}  // namespace mathf

// A 2D point or direction: world units (metres in physics) unless a name says pixels or UI units.
struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    Vec2 operator-() const { return {-x, -y}; }
    Vec2 operator*(float s) const { return {x * s, y * s}; }
    Vec2 operator/(float s) const { return {x / s, y / s}; }  // s == 0 is not checked (infinities)
    Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
    bool operator==(const Vec2&) const = default;  // exact, component by component
    float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Unit length in the same direction; zero when shorter than 1e-5.
    Vec2 normalized() const {
        float m = magnitude();
        return m > 1e-5f ? Vec2{x / m, y / m} : Vec2{};
    }
    static float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vec2 a, Vec2 b) { return (a - b).magnitude(); }
};
inline Vec2 operator*(float s, Vec2 v) { return v * s; }

// The z rotation in degrees that turns +y (an object's up) onto `direction`: how the game turns
// a launcher, a guide or a marker to point somewhere. 0 is straight up, 90 points along -x.
// Not wrapped: -270..90; a zero direction gives -90.
inline float UpAngleDegrees(Vec2 direction) {
    return std::atan2(direction.y, direction.x) * mathf::kRad2Deg - 90.0f;
}

// A Vec2 converts to it with z = 0; only explicitly back (z dropped).
struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}
    explicit operator Vec2() const { return {x, y}; }
    Vec2 xy() const { return {x, y}; }  // z dropped
    Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator-() const { return {-x, -y, -z}; }
    Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    bool operator==(const Vec3&) const = default;
    float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Unit length in the same direction; zero when shorter than 1e-5.
    Vec3 normalized() const {
        float m = magnitude();
        return m > 1e-5f ? *this / m : Vec3{};
    }
    static Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }  // component by component
    static float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Right-handed: Cross(+x, +y) is +z.
    static Vec3 Cross(Vec3 a, Vec3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vec3 a, Vec3 b) { return (a - b).magnitude(); }
    static Vec3 Lerp(Vec3 a, Vec3 b, float t) { t = mathf::Clamp01(t); return a + (b - a) * t; }  // t clamped to 0..1
    static Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
};
inline Vec3 operator*(float s, Vec3 v) { return v * s; }

// Unit quaternion. Euler angles are applied z first, then x, then y; readings are in 0..360.
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    static Quat Identity() { return {}; }  // no turn
    // Degrees about x, y and z, any range; the turn applies z first, then x, then y.
    static Quat Euler(Vec3 degrees);
    static Quat Euler(float x, float y, float z) { return Euler(Vec3{x, y, z}); }
    // `degrees` about `axis` (any length but zero: a zero axis gives a quaternion of length
    // cos(degrees / 2), not a rotation).
    static Quat AngleAxis(float degrees, Vec3 axis);
    static Quat Slerp(Quat a, Quat b, float t);  // t clamped to 0..1; the shorter arc; unit length
    // The angles Euler would take, each in [0, 360); at x = 90 or 270 (gimbal lock) z reads 0 and y
    // carries the whole turn about the vertical.
    Vec3 eulerAngles() const;
    Quat inverse() const { return {-x, -y, -z, w}; }  // the conjugate: the inverse only of a unit quaternion
    Quat normalized() const;  // unit length; the identity when the length is below 1e-12
    // The turn o, then this one.
    Quat operator*(Quat o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
                w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    Vec3 operator*(Vec3 v) const;  // v turned by this (a unit quaternion)
    bool operator==(const Quat&) const = default;  // exact components: q and -q are the same turn but unequal
};

// Channels 0..1 by convention, never clamped; straight (not premultiplied) alpha. White by default.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const Color&) const = default;
    Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }  // alpha scaled too
    Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }  // channel by channel (a tint)
    // Channel by channel, t clamped to 0..1.
    static Color Lerp(Color a, Color b, float t) {
        t = mathf::Clamp01(t);
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

// 32 bits, bit i set when physics layer i is included.
struct LayerMask {
    uint32_t value = 0xFFFFFFFFu;  // every layer by default
    constexpr LayerMask() = default;
    constexpr explicit LayerMask(uint32_t v) : value(v) {}
    bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer) & 1u; }  // false for a layer outside 0..31
    bool operator==(const LayerMask&) const = default;
};

}  // namespace glint
