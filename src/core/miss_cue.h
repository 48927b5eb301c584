#pragma once
// On the play area: when the projectile leaves the view, shows `cue` at the edge where it left,
// pointing the way it went, and counts the lost shot for this level. The count lives for the
// process and starts again whenever another level is entered; the HUD's attempt number and the
// hint control read it.
#include "platform/scene/game_object.h"
#include "platform/scene/object.h"
#include "platform/scene/describe.h"

namespace glint {

class MissCue : public Component {
public:
    GLINT_COMPONENT(MissCue);
    GLINT_SETTINGS(cue, margin)
    Ref<Transform> cue;    // hidden until a loss; drawn above the loss overlay
    float margin = 40;     // screen pixels inside the edge

    // Shots lost in `level` since it was last entered from another level.
    static int LossesIn(int level);
    // Forgets the shots counted (a new session counts from none).
    static void ForgetLosses();

    void OnFirstFrame() override;

private:
    void OnBulletLost();
    bool lost_ = false;  // one shot a load: the level reloads after it
};

// On a HUD text: "TRY n", n being this level's attempt: one more than the shots lost in it.
class AttemptNumber : public Component {
public:
    GLINT_COMPONENT(AttemptNumber);
    void OnFirstFrame() override;
};

}  // namespace glint
