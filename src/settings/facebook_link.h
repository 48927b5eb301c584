#pragma once
// Opens the game's page on the social network from an on-screen control. The identifier is
// appended to the prefix as it is; an empty one opens the network's root page.
#include <string>

#include "platform/scene/describe.h"
#include "platform/scene/game_object.h"

namespace glint {

class FacebookLink : public Component {
public:
    GLINT_COMPONENT(FacebookLink);
    GLINT_SETTINGS(pageId, addressPrefix)
    GLINT_OPERATIONS(Go)

    std::string pageId;
    std::string addressPrefix = "https://www.facebook.com/";

    void Go();
};

}  // namespace glint
