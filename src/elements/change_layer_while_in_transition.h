#pragma once
// Puts a moving object on the layer named inTransitLayer while its legs run, and back on its
// own layer whenever it rests.
#include <string>

#include "platform/scene/describe.h"
#include "platform/scene/game_object.h"

namespace glint {

class ChangeLayerWhileInTransition : public Component {
public:
    GLINT_COMPONENT(ChangeLayerWhileInTransition);
    GLINT_SETTINGS(inTransitLayer)
    GLINT_RECEIVERS(StartTranslationTransition, EndedTranslationTransition)

    std::string inTransitLayer;

    // Receivers of the transitioner's messages of the same names.
    void StartTranslationTransition();
    void EndedTranslationTransition();

private:
    int oldLayer = 0;
    // Legs started and not yet ended as this component heard them. A chained leg may start
    // inside the previous leg's end message before this component hears that end (component
    // order decides), so the count, not the last message, tells whether the object rests.
    int legsRunning = 0;
};

}  // namespace glint
