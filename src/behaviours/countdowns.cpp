/*
 * Waits out `duration` in a routine, then leaves the action to the subclass's Expire.
 */
#include "behaviours/countdowns.h"

#include "platform/scene/runtime.h"

namespace glint {

Routine Countdown::StartCountdown() {
    co_await WaitForSeconds(duration);
    Expire();
}

void DestroyAfterTime::Expire() { runtime().Destroy(gameObject()); }

}  // namespace glint
