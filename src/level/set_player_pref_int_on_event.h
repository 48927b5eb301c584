#pragma once
// Stores the value a control or a level-data event hands to `Set`.
#include <string>

#include "platform/scene/game_object.h"

namespace glint {

class SetPlayerPrefIntOnEvent : public Component {
public:
    std::string playerPref;

    void Set(int value);
};

}  // namespace glint
