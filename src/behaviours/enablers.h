#pragma once
// Enablers hide `target` when they are prepared and show it again at their moment. A target
// destroyed in the meantime is skipped.
#include "platform/scene/describe.h"
#include "platform/scene/game_object.h"

namespace glint {

class TargetEnabler : public Component {
public:
    Ref<GameObject> target;

protected:
    void HideTarget() {
        if (target) target->SetActive(false);
    }
    void ShowTarget() {
        if (target) target->SetActive(true);
    }
};

class EnableTargetOnDisable : public TargetEnabler {
public:
    GLINT_COMPONENT(EnableTargetOnDisable);
    GLINT_SETTINGS(target)

    void OnFirstFrame() override { HideTarget(); }
    void OnDisable() override { ShowTarget(); }
};

class EnableTargetOnHit : public TargetEnabler {
public:
    GLINT_COMPONENT(EnableTargetOnHit);
    GLINT_SETTINGS(target)

    void OnFirstFrame() override { HideTarget(); }
    void OnContactBegin(const Collision2D&) override { ShowTarget(); }
};

// The trigger-area enablers hide their target at creation, before any first frame of the scene.
// A target elsewhere in the level (not under the trigger's own root) is linked to the trigger
// by a dotted line until it shows, so the player sees what the trigger opens.
class EnableTargetOnTriggerEnter2D : public TargetEnabler {
public:
    GLINT_COMPONENT(EnableTargetOnTriggerEnter2D);
    GLINT_SETTINGS(target)

    void OnCreate() override { HideTarget(); }
    void OnFirstFrame() override;
    void OnTriggerEnter(Collider2D*) override { ShowTarget(); }
};

// Shows a hidden target when something leaves, and tells its own object with "OnTargetEnabled".
class EnableTargetOnTriggerExit : public TargetEnabler {
public:
    GLINT_COMPONENT(EnableTargetOnTriggerExit);
    GLINT_SETTINGS(target)

    void OnCreate() override { HideTarget(); }
    void OnTriggerExit(Collider2D*) override;
};

}  // namespace glint
