/*
 * Both handlers write the one global time scale; the last writer wins.
 */
#include "behaviours/game_pause.h"

#include "platform/scene/time.h"

namespace glint {

void PauseOnEnable::OnEnable() { Time::timeScale = 0; }

void UnpauseOnDisable::OnDisable() { Time::timeScale = 1; }

}  // namespace glint
