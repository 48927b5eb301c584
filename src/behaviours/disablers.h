#pragma once
// Disablers and destroyers: deactivate this object or the other party of a contact, destroy the
// other party, or switch off this object's collider.
#include <string>

#include "platform/scene/describe.h"
#include "platform/scene/game_object.h"

namespace glint {

// Deactivates its object in every frame a touch ends, wherever it ends (on-screen controls too).
class DisableOnTap : public Component {
public:
    GLINT_COMPONENT(DisableOnTap);

    void OnUpdate() override;
};

class DisableOnTrigger : public Component {
public:
    GLINT_COMPONENT(DisableOnTrigger);

    void OnTriggerEnter(Collider2D*) override { gameObject()->SetActive(false); }
};

class DisableOnTriggerExit2D : public Component {
public:
    GLINT_COMPONENT(DisableOnTriggerExit2D);

    void OnTriggerExit(Collider2D*) override { gameObject()->SetActive(false); }
};

class DisableOtherOnCollide : public Component {
public:
    GLINT_COMPONENT(DisableOtherOnCollide);
    GLINT_SETTINGS(tagToDisable)

    std::string tagToDisable;  // empty: nothing is disabled

    void OnContactBegin(const Collision2D& contact) override;
};

class DestroyOtherOnCollide : public Component {
public:
    GLINT_COMPONENT(DestroyOtherOnCollide);

    void OnContactBegin(const Collision2D& contact) override;
};

// After the first entry no further trigger or contact moments come from this object's collider.
class TriggerOnce : public Component {
public:
    GLINT_COMPONENT(TriggerOnce);

    void OnTriggerEnter(Collider2D*) override;
};

}  // namespace glint
