#pragma once
// Opens the game's store listing from an on-screen control. The Android listing is opened on
// every platform; `idIOS` is carried for the level data but nothing reads it.
#include <string>

#include "platform/scene/describe.h"
#include "platform/scene/game_object.h"

namespace glint {

class RateGameBehavior : public Component {
public:
    GLINT_COMPONENT(RateGameBehavior);
    GLINT_SETTINGS(idIOS, idAndroid, addressPrefix)
    GLINT_OPERATIONS(Go)

    std::string idIOS;
    std::string idAndroid;  // package identifier, appended as it is
    std::string addressPrefix = "https://play.google.com/store/apps/details?id=";

    void Go();
};

}  // namespace glint
