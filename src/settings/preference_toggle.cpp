#include "settings/preference_toggle.h"

#include "platform/scene/log.h"
#include "platform/services/preferences.h"
#include "platform/ui/toggle.h"

namespace glint {

void PreferenceToggle::OnCreate() {
    if (playerPrefsKey.empty())
        Log::Error("PreferenceToggle: 'playerPrefsKey' is empty; the switch is not stored", DescribeComponent(this));
    auto* toggle = GetComponent<Toggle>();
    if (!toggle) {
        Log::Error("PreferenceToggle: no Toggle on its object; the stored switch is not shown", DescribeComponent(this));
        return;
    }
    // Only shown: an untouched switch writes nothing, so the key stays absent until chosen.
    toggle->SetIsOnWithoutNotify(Preferences::GetInt(playerPrefsKey, defaultValue) != 0);
}

void PreferenceToggle::OnToggle(bool val) {
    if (!playerPrefsKey.empty()) Preferences::SetInt(playerPrefsKey, val ? 1 : 0);
}

}  // namespace glint
