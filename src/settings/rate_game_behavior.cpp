/*
 * Opens the address formed by the prefix and the Android identifier.
 */
#include "settings/rate_game_behavior.h"

#include "platform/services/application.h"

namespace glint {

void RateGameBehavior::Go() { Application::OpenURL(addressPrefix + idAndroid); }

}  // namespace glint
