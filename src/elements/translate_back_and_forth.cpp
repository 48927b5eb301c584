#include "elements/translate_back_and_forth.h"

#include "platform/scene/registry.h"

namespace glint {

void TranslateBackAndForth::OnFirstFrame() {
    details.relativePosition = destination;
    details.duration = translationDuration;
    RequestLeg();
}

Routine TranslateBackAndForth::EndedTranslationTransition() {
    if (pauseDuration > 0) co_await WaitForSeconds(pauseDuration);
    details.relativePosition = details.relativePosition * -1.0f;
    RequestLeg();
}

void TranslateBackAndForth::DrawSelectedGizmos() {
    // Local position plus destination, as the leg is laid out (not turned by the parent).
    Vec3 end = transform()->localPosition() + destination;
    Gizmos::WireSphere(end.xy(), 2.0f, Color{1, 0, 1, 1});
}

void TranslateBackAndForth::RequestLeg() {
    static const MessageId translateBy = InternMessage("TranslateBy");
    gameObject()->SendMessage(translateBy, MessageArg::Custom(details), true);
}

}  // namespace glint
