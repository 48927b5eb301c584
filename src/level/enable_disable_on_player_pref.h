#pragma once
// Keeps its object active only while a stored value equals `valueToEnable` (tested at creation).
#include <string>

#include "platform/scene/describe.h"
#include "platform/scene/game_object.h"

namespace glint {

class EnableDisableOnPlayerPref : public Component {
public:
    GLINT_COMPONENT(EnableDisableOnPlayerPref);
    GLINT_SETTINGS(playerPref, defaultValue, valueToEnable, force)

    std::string playerPref;
    int defaultValue = 0;
    int valueToEnable = 0;
    bool force = false;  // store `valueToEnable` first, so the object always stays

    void OnCreate() override;
};

}  // namespace glint
