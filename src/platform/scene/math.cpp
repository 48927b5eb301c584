/*
 * Quaternion rotations: built from angles in degrees, blended, applied to vectors and turned back
 * into angles. Euler and eulerAngles share one axis order, so a change to either must be matched
 * in the other.
 */
#include "platform/scene/math.h"

namespace glint {

Quat Quat::Euler(Vec3 d) {
    float hx = d.x * mathf::kDeg2Rad * 0.5f, hy = d.y * mathf::kDeg2Rad * 0.5f,
          hz = d.z * mathf::kDeg2Rad * 0.5f;
    Quat qx{std::sin(hx), 0, 0, std::cos(hx)};
    Quat qy{0, std::sin(hy), 0, std::cos(hy)};
    Quat qz{0, 0, std::sin(hz), std::cos(hz)};
    // Applied to a vector, this turns about z first, then x, then y.
    return qy * qx * qz;
}

Quat Quat::AngleAxis(float degrees, Vec3 axis) {
    Vec3 n = axis.normalized();
    float h = degrees * mathf::kDeg2Rad * 0.5f, s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quat Quat::normalized() const {
    float m = std::sqrt(x * x + y * y + z * z + w * w);
    // Guards the division below against a length of almost zero.
    if (m < 1e-12f) return {};
    return {x / m, y / m, z / m, w / m};
}

Quat Quat::Slerp(Quat a, Quat b, float t) {
    t = mathf::Clamp01(t);
    float cosom = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // q and -q are the same rotation; flipping b takes the shorter way round.
    if (cosom < 0) { b = {-b.x, -b.y, -b.z, -b.w}; cosom = -cosom; }
    float s0, s1;
    // Nearly equal rotations make sinom almost zero, so they are blended linearly instead.
    // Otherwise, 90 degrees apart at t = 0.5, om is 45 degrees and both weights are about 0.541.
    if (1.0f - cosom > 1e-6f) {
        float om = std::acos(cosom), sinom = std::sin(om);
        s0 = std::sin((1 - t) * om) / sinom;
        s1 = std::sin(t * om) / sinom;
    } else {
        s0 = 1 - t;
        s1 = t;
    }
    return Quat{s0 * a.x + s1 * b.x, s0 * a.y + s1 * b.y, s0 * a.z + s1 * b.z, s0 * a.w + s1 * b.w}
        .normalized();
}

Vec3 Quat::operator*(Vec3 v) const {
    // v' = v + 2w(q x v) + 2 q x (q x v)
    Vec3 q{x, y, z};
    // Holds for a unit quaternion. A quarter turn about z takes (1,0,0) to (0,1,0).
    Vec3 t = Vec3::Cross(q, v) * 2.0f;
    return v + t * w + Vec3::Cross(q, t);
}

Vec3 Quat::eulerAngles() const {
    float sx = 2.0f * (w * x - y * z);
    float ex, ey, ez;
    if (std::fabs(sx) < 0.99999f) {
        ex = std::asin(sx);
        ey = std::atan2(2.0f * (w * y + x * z), 1.0f - 2.0f * (x * x + y * y));
        ez = std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (x * x + z * z));
    } else {  // gimbal lock: fold z into y
        ex = std::copysign(mathf::kPi / 2, sx);
        // Near x = 90 only the difference of y and z matters: y 30 with z 10 comes back as y 20, z
        // 0.
        ey = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z));
        ez = 0;
    }
    return {mathf::Wrap360(ex * mathf::kRad2Deg), mathf::Wrap360(ey * mathf::kRad2Deg), mathf::Wrap360(ez * mathf::kRad2Deg)};
}

}  // namespace glint
