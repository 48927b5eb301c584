#include "elements/translate_back_and_forth.h"

#include "platform/scene/registry.h"

namespace glint {

void TranslateBackAndForth::OnFirstFrame() {
    // Both legs' messages are built once: a custom argument is boxed on the heap.
    TranslationAnimationDetails d;
    d.relativePosition = destination;
    d.duration = translationDuration;
    legs_[0] = MessageArg::Custom(d);
    d.relativePosition = destination * -1.0f;
    legs_[1] = MessageArg::Custom(d);
    leg_ = 0;
    RequestLeg();
}

Routine TranslateBackAndForth::EndedTranslationTransition() {
    if (pauseDuration > 0) co_await WaitForSeconds(pauseDuration);
    leg_ ^= 1;
    RequestLeg();
}

void TranslateBackAndForth::DrawSelectedGizmos() {
    // Local position plus destination, as the leg is laid out (not turned by the parent).
    Vec3 end = transform()->localPosition() + destination;
    Gizmos::WireSphere(end.xy(), 2.0f, Color{1, 0, 1, 1});
}

void TranslateBackAndForth::RequestLeg() {
    static const MessageId translateBy = InternMessage("TranslateBy");
    gameObject()->SendMessage(translateBy, legs_[leg_], true);
}

}  // namespace glint
