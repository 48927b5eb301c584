/*
 * Slides an object by an offset in local space. TranslateBy drops requests while busy; otherwise
 * Prepare fills the start, end, duration and clock fields before the routine starts, because the
 * routine reads them on its steps. SetToEnd closes the move and sends EndedTranslationTransition,
 * which TranslateBackAndForth answers by asking for the opposite leg.
 */
#include "elements/translation_transitioner.h"

#include "elements/math_utility.h"
#include "elements/transition_clock.h"
#include "platform/scene/game_object.h"
#include "platform/scene/registry.h"
#include "platform/scene/transform.h"

namespace glint {

namespace {
const MessageId kStartedMessage = InternMessage("StartTranslationTransition");
const MessageId kEndedMessage = InternMessage("EndedTranslationTransition");
}  // namespace

void TranslationTransitioner::TranslateBy(TranslationAnimationDetails details) {
    if (isAnimating) return;
    Prepare(details);
    StartRoutine(StartAnimation());
}

void TranslationTransitioner::Prepare(const TranslationAnimationDetails& details) {
    CheckTransitionDuration(*this, details.duration);
    duration = details.duration;
    animationTimeStart = Time::time;
    isAnimating = true;
    startPosition = transform()->localPosition();
    endPosition = startPosition + details.relativePosition;
}

Routine TranslationTransitioner::StartAnimation() {
    float t = 0;
    for (bool first = true;; first = false) {
        if (!first && !(t < 1.0f)) {
            SetToEnd();
            co_return;
        }
        if (first) gameObject()->SendMessage(kStartedMessage, {}, false);
        t = TransitionProgress(animationTimeStart, duration);
        // Progress is not eased: 0.5 s into a 2 s move t is 0.25, a quarter of the way. A late
        // frame can carry t past 1, and Clamp keeps that from overshooting the end.
        transform()->setLocalPosition(startPosition + (endPosition - startPosition) * MathUtility::Clamp(t));
        co_await NextFrame();
    }
}

void TranslationTransitioner::SetToEnd() {
    transform()->setLocalPosition(endPosition);
    // Cleared before the message so a receiver can chain the next move from inside it.
    isAnimating = false;
    gameObject()->SendMessage(kEndedMessage, {}, false);
}

}  // namespace glint
