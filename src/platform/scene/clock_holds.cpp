/*
 * Keeps one bit per reason, so repeated holds for one reason need a single release, and rewrites
 * Time::timeScale after each change.
 */
#include "platform/scene/clock_holds.h"

#include "platform/scene/time.h"

namespace glint {

void ClockHolds::Hold(PauseReason why, bool hold) {
    if (hold)
        bits_ |= Bit(why);
    else
        bits_ &= static_cast<std::uint8_t>(~Bit(why));
    Apply();
}

void ClockHolds::ReleaseAll() {
    bits_ = 0;
    Apply();
}

void ClockHolds::Apply() const { Time::timeScale = bits_ != 0 ? 0.0f : 1.0f; }

}  // namespace glint
