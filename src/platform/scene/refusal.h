#pragma once
// A value that turns bad while the game runs (a scale grown past the physics' range, a light
// centre that is not a number, a camera of no size) is refused where it would reach the physics
// engine, the light or the renderer: one warning per object and kind of value, naming both, and
// the object keeps its last good value (or sits out) while the game goes on.
#include <string>

#include "platform/scene/log.h"

namespace glint {

// Warns once per `told` flag (a member of the refusing object); later refusals are silent.
inline void TellRefused(bool& told, const std::string& message, const std::string& context) {
    if (told) return;
    told = true;
    Log::Warning(message, context);
}

// A number as a warning writes it (shortest form; "nan", "inf" as they are).
std::string RefusedNumber(double v);

}  // namespace glint
