#pragma once
// Pointers as the game reads them: pointer i is the i-th touch of this frame's list and the
// mouse is never read, so with no finger down every state is NONE. One rule for every caller.
#include <cstdint>

#include "platform/scene/math.h"

namespace glint {

enum class PointerState : int32_t { DOWN = 0, HOLD = 1, UP = 2, NONE = 3 };

// NONE for an index outside this frame's touches (negative included); never throws.
PointerState TouchPointerState(int32_t index);
// Through the main camera; the caller checks the touch exists. Throws RuntimeError when the
// scene has no main camera to place the touch in.
Vec2 TouchWorldPosition(int32_t index);

}  // namespace glint
