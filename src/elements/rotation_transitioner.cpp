/*
 * Plays a turn as a routine: RotateBy stores the start angles, end angles and start time, each
 * step eases between them, and SetToEnd writes the exact end and lets new requests in.
 */
#include "elements/rotation_transitioner.h"

#include "elements/math_utility.h"
#include "elements/transition_clock.h"
#include "platform/scene/transform.h"

namespace glint {

void RotationTransitioner::RotateBy(float angle) {
    if (isAnimating) return;
    CheckTransitionDuration(*this, duration);
    animationTimeStart = Time::time;
    isAnimating = true;
    angleStart = transform()->localEulerAngles();
    angleEnd = angleStart + Vec3{0, 0, 1} * angle;
    StartRoutine(StartAnimation());
}

Routine RotationTransitioner::StartAnimation() {
    float t = 0;
    for (bool first = true;; first = false) {
        // Tests the t of the previous step, so the first pass always shows a pose and SetToEnd
        // comes at least one NextFrame wait later.
        if (!first && !(t < 1.0f)) {
            SetToEnd();
            co_return;
        }
        t = MathUtility::Quadratic(TransitionProgress(animationTimeStart, duration));
        // No wrapping: a turn past 360 runs the whole way.
        transform()->setLocalEulerAngles(angleStart + (angleEnd - angleStart) * MathUtility::Clamp(t));
        co_await NextFrame();
    }
}

void RotationTransitioner::SetToEnd() {
    transform()->setLocalEulerAngles(angleEnd);
    isAnimating = false;
}

}  // namespace glint
