/*
 * Carries an object to another object's world pose over several frames. TransitionTo reads both
 * poses, marks the component busy and starts the routine, which moves position and z angle by the
 * same eased progress. Once progress has reached 1, the following step calls SetToEnd, which
 * writes the exact pose and sends OnTransitionEnd.
 */
#include "elements/transform_transitioner.h"

#include <stdexcept>

#include "elements/math_utility.h"
#include "elements/transition_clock.h"
#include "platform/scene/game_object.h"
#include "platform/scene/registry.h"
#include "platform/scene/transform.h"

namespace glint {

namespace {
const MessageId kStartMessage = InternMessage("OnTransitionStart");
const MessageId kEndMessage = InternMessage("OnTransitionEnd");
}  // namespace

bool TransformTransitioner::TransitionTo(Transform* t) {
    // Checked before the busy test, so a null target throws even while a transition runs.
    if (!t) throw std::invalid_argument("TransitionTo needs a target transform");
    if (isAnimating) return false;
    CheckTransitionDuration(*this, duration);
    // Set before the routine can send OnTransitionStart, so a receiver that calls TransitionTo
    // from that message gets false.
    isAnimating = true;
    animationTimeStart = Time::time;
    StartRoutine(Transition(transform()->position(), t->position(), transform()->eulerAngles().z,
                            t->eulerAngles().z));
    return true;
}

Routine TransformTransitioner::Transition(Vec3 startPosition, Vec3 endPosition, float startAngle,
                                          float endAngle) {
    // Shorter way round, in (-180, 180]: exactly half a turn goes counter-clockwise.
    const float turn = mathf::DeltaAngle(startAngle, endAngle);
    float t = 0;
    for (bool first = true;; first = false) {
        if (!first && !(t < 1.0f)) {
            SetToEnd(endPosition, endAngle);
            co_return;
        }
        if (first) gameObject()->SendMessage(kStartMessage, {}, false);
        t = MathUtility::Quadratic(TransitionProgress(animationTimeStart, duration));
        float s = MathUtility::Clamp(t);
        transform()->setPosition(startPosition + (endPosition - startPosition) * s);
        // From 350 to 10 degrees turn is +20, so s = 0.5 gives 360, the same heading as 0. The x
        // and y angles are set to 0.
        transform()->setEulerAngles(Vec3{0, 0, startAngle + turn * s});
        co_await NextFrame();
    }
}

void TransformTransitioner::SetToEnd(Vec3 endPosition, float endAngle) {
    transform()->setPosition(endPosition);
    transform()->setEulerAngles(Vec3{0, 0, endAngle});
    // Cleared before the message so a receiver can start the next transition from inside it.
    isAnimating = false;
    gameObject()->SendMessage(kEndMessage, {}, false);
}

}  // namespace glint
