#pragma once
// Stores the value a control or a level-data event hands to `Set`.
#include <string>

#include "platform/scene/describe.h"
#include "platform/scene/game_object.h"

namespace glint {

class SetPlayerPrefIntOnEvent : public Component {
public:
    GLINT_COMPONENT(SetPlayerPrefIntOnEvent);
    GLINT_SETTINGS(playerPref)
    GLINT_OPERATIONS(Set)

    std::string playerPref;

    void Set(int value);
};

}  // namespace glint
