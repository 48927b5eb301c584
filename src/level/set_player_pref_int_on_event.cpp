/*
 * Writes the given integer to the preferences under the configured key; an empty key is logged as
 * an error and nothing is stored.
 */
#include "level/set_player_pref_int_on_event.h"

#include "platform/scene/log.h"
#include "platform/services/preferences.h"

namespace glint {

void SetPlayerPrefIntOnEvent::Set(int value) {
    if (playerPref.empty()) {
        Log::Error("SetPlayerPrefIntOnEvent: 'playerPref' is empty; value not stored", DescribeComponent(this));
        return;
    }
    Preferences::SetInt(playerPref, value);
}

}  // namespace glint
