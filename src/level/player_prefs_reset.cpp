/*
 * Deletes all stored preferences when Reset is invoked, then logs that it did so.
 */
#include "level/player_prefs_reset.h"

#include "platform/scene/log.h"
#include "platform/services/preferences.h"

namespace glint {

void PlayerPrefsReset::Reset() {
    Preferences::DeleteAll();
    Log::Info("Preferences.DeleteAll: every stored key deleted", DescribeComponent(this));
}

}  // namespace glint
