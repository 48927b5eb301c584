/*
 * Switches its object on or off once, at creation, by comparing a stored integer with a wanted
 * one.
 */
#include "level/enable_disable_on_player_pref.h"

#include "platform/scene/game_object.h"
#include "platform/scene/log.h"
#include "platform/services/preferences.h"

namespace glint {

void EnableDisableOnPlayerPref::OnCreate() {
    if (playerPref.empty()) {
        Log::Error("EnableDisableOnPlayerPref: 'playerPref' is empty; object left as it is", DescribeComponent(this));
        return;
    }
    // The write must come before the read below, which then finds the wanted value.
    if (force) Preferences::SetInt(playerPref, valueToEnable);
    gameObject()->SetActive(Preferences::GetInt(playerPref, defaultValue) == valueToEnable);
}

}  // namespace glint
