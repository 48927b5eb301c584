/*
 * Both classes switch one hold, PauseReason::Game, on the runtime's clock: on or off.
 */
#include "behaviours/game_pause.h"

#include "platform/scene/runtime.h"

namespace glint {

void PauseOnEnable::OnEnable() { runtime().clock().Hold(PauseReason::Game, true); }

void UnpauseOnDisable::OnDisable() { runtime().clock().Hold(PauseReason::Game, false); }

}  // namespace glint
