#pragma once
// Ties one on/off Toggle of the settings page to a preference key (1 on, 0 off), for switches
// that other components read when they need them (the aim preview). The toggle's value-changed
// binding in the level data calls OnToggle.
#include <string>

#include "platform/scene/game_object.h"
#include "platform/scene/describe.h"

namespace glint {

class PreferenceToggle : public Component {
public:
    GLINT_COMPONENT(PreferenceToggle);
    GLINT_SETTINGS(playerPrefsKey, defaultValue)
    GLINT_OPERATIONS(OnToggle)
    std::string playerPrefsKey;
    int defaultValue = 1;  // what an absent key means

    void OnCreate() override;
    void OnToggle(bool val);
};

}  // namespace glint
