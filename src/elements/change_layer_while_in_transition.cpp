#include "elements/change_layer_while_in_transition.h"

#include "elements/element_support.h"

namespace glint {

void ChangeLayerWhileInTransition::StartTranslationTransition() {
    // Only a leg that starts from rest sees the object's own layer.
    if (legsRunning++ == 0) oldLayer = gameObject()->layer();
    int transit = LayerIndexOrReport(this, inTransitLayer);
    if (transit >= 0) gameObject()->setLayer(transit);
}

void ChangeLayerWhileInTransition::EndedTranslationTransition() {
    if (legsRunning > 0 && --legsRunning > 0) return;  // the next leg is already running
    gameObject()->setLayer(oldLayer);
}

}  // namespace glint
