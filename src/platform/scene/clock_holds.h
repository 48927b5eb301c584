#pragma once
// Who holds the game clock. A modal card, a menu page or a game component may each stop the
// clock for a reason of its own; the clock runs again only when no reason holds, so one
// holder letting go never restarts a clock that another still holds.
#include <cstdint>

namespace glint {

enum class PauseReason : std::uint8_t { Card, Menu, Game };

class ClockHolds {
public:
    // Holds or lets go for `why`; Time::timeScale becomes 0 while any reason holds, else 1.
    void Hold(PauseReason why, bool hold);
    bool holds(PauseReason why) const { return (bits_ & Bit(why)) != 0; }
    bool any() const { return bits_ != 0; }
    // Every reason lets go (the editor stopping a play session whose holders are gone).
    void ReleaseAll();

private:
    static std::uint8_t Bit(PauseReason why) { return static_cast<std::uint8_t>(1u << static_cast<unsigned>(why)); }
    void Apply() const;
    std::uint8_t bits_ = 0;
};

}  // namespace glint
