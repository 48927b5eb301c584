#include "core/snap_transform2d.h"

#include <cmath>

#include "platform/scene/transform.h"

namespace glint {

float SnapTransform2D::Round(float q) {
    float below = std::floor(q);
    // Below 2^23 the fraction is exact, so this catches exactly the halves.
    if (q - below == 0.5f) return std::fmod(below, 2.0f) == 0.0f ? below : below + 1.0f;
    // Kept as single-precision sums on purpose: that is how the game has always rounded.
    return q >= 0.0f ? std::floor(q + 0.5f) : std::ceil(q - 0.5f);
}

float SnapTransform2D::GetZRotation(float zAngle) const {
    return SnapToStep(zAngle, angleSnap);
}

Vec3 SnapTransform2D::ApplyRotation(float zAngle) {
    if (std::fabs(zAngle) < mathf::kEpsilon) return Vec3{};
    eulerAngles.z = GetZRotation(zAngle);
    transform()->setEulerAngles(eulerAngles);
    return eulerAngles;
}

void SnapTransform2D::ApplyPosition(Vec2 pos) {
    if (std::fabs(positionSnap) < mathf::kEpsilon) return;
    float x = Round(pos.x / positionSnap) * positionSnap;
    float y = Round(pos.y / positionSnap) * positionSnap;
    transform()->setPosition(Vec3{x, y, 0.0f});
}

void SnapTransform2D::OnFirstFrame() { eulerAngles = transform()->eulerAngles(); }

}  // namespace glint
