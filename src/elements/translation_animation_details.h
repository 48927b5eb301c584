#pragma once
// A move request for TranslationTransitioner; it travels as the argument of "TranslateBy"
// (MessageArg::Custom) and is copied by value.
#include "platform/scene/math.h"

namespace glint {

struct TranslationAnimationDetails {
    Vec3 relativePosition{};  // added to the local position, world units
    float duration = 0;       // seconds
};

}  // namespace glint
