#pragma once
// Lays out the visible track of a TranslateBackAndForth: end markers "track_tip1" and
// "track_tip2" and a stretched "track_body", direct children of this object. A layout aid run
// on demand (Setup, an edit-time action); it needs no frame to have run.
#include "platform/scene/describe.h"
#include "platform/scene/game_object.h"

namespace glint {

class TranslateBackAndForth;

class TranslateTrackSetup : public Component {
public:
    GLINT_COMPONENT(TranslateTrackSetup);
    GLINT_SETTINGS(target)
    GLINT_OPERATIONS(Setup)

    Ref<TranslateBackAndForth> target;

    void Setup();

private:
    bool AcquireSubparts();
    void SetupOrientation();
    void SetupTips();
    void SetupBody();

    Ref<Transform> tip1;
    Ref<Transform> tip2;
    Ref<Transform> body;
};

}  // namespace glint
