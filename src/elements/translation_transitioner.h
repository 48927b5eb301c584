#pragma once
// Moves its object by an offset in local space at constant speed, one request at a time, and
// tells the object's other components when a move starts and ends.
#include "elements/translation_animation_details.h"
#include "platform/scene/describe.h"
#include "platform/scene/game_object.h"
#include "platform/scene/math.h"

namespace glint {

class TranslationTransitioner : public Component {
public:
    GLINT_COMPONENT(TranslationTransitioner);
    GLINT_RECEIVERS(TranslateBy)

    // Receiver of "TranslateBy"; ignored while a move runs.
    void TranslateBy(TranslationAnimationDetails details);

private:
    void Prepare(const TranslationAnimationDetails& details);
    Routine StartAnimation();
    void SetToEnd();

    float duration = 0;
    float animationTimeStart = 0;
    bool isAnimating = false;
    Vec3 startPosition{};
    Vec3 endPosition{};
};

}  // namespace glint
