/*
 * Vibrates the device unless the stored effects setting is 0; an unset one counts as on.
 */
#include "level/haptics.h"

#include "platform/services/application.h"
#include "platform/services/preferences.h"

namespace glint::haptics {

void Pulse(int milliseconds) {
    if (Preferences::GetInt(kEffectsKey, 1) == 0) return;
    Application::Vibrate(milliseconds);
}

}  // namespace glint::haptics
