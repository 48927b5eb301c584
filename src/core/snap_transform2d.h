#pragma once
// Quantises a 2D rotation to fixed angle steps and a position to a grid: aiming and turning
// get their countable directions from it.
#include "platform/scene/describe.h"
#include "platform/scene/game_object.h"
#include "platform/scene/math.h"

namespace glint {

class SnapTransform2D : public Component {
public:
    GLINT_COMPONENT(SnapTransform2D);
    GLINT_SETTINGS(angleSnap, positionSnap)

    float angleSnap = 22.5f;    // degrees per step
    float positionSnap = 0.5f;  // world units per grid cell

    // Nearest step to zAngle; no wrap-around, so the input's sign and range are kept.
    float GetZRotation(float zAngle) const;
    // The snapping rule itself: the nearest multiple of step (exact halves to the even one);
    // anything that reports a snapped value uses this, so it names the step the object took.
    static float SnapToStep(float value, float step) { return Round(value / step) * step; }
    // Turns the object to the snapped angle, keeping the x and y it had at the first frame.
    // A zero angle changes nothing and gives the zero vector.
    Vec3 ApplyRotation(float zAngle);
    // Moves the object to the nearest grid point, with z = 0; a zero grid step changes nothing.
    void ApplyPosition(Vec2 pos);

    void OnFirstFrame() override;

private:
    // Nearest integer, exact halves to the even one, in single precision.
    static float Round(float q);

    Vec3 eulerAngles{};
};

}  // namespace glint
