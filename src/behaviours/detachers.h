#pragma once
// Detachers lift `child` to the top level of the scene, keeping its world placement, then
// forget it, so each acts at most once.
#include "platform/scene/describe.h"
#include "platform/scene/game_object.h"

namespace glint {

class ChildDetacher : public Component {
public:
    Ref<Transform> child;

protected:
    void DetachChild();
};

class DetachChildOnDisable : public ChildDetacher {
public:
    GLINT_COMPONENT(DetachChildOnDisable);
    GLINT_SETTINGS(child)

    void OnDisable() override { DetachChild(); }
};

class DetachChildOnHit : public ChildDetacher {
public:
    GLINT_COMPONENT(DetachChildOnHit);
    GLINT_SETTINGS(child)

    void OnContactBegin(const Collision2D&) override { DetachChild(); }
};

class DetachChildOnTriggerEnter2D : public ChildDetacher {
public:
    GLINT_COMPONENT(DetachChildOnTriggerEnter2D);
    GLINT_SETTINGS(child)

    void OnTriggerEnter(Collider2D*) override { DetachChild(); }
};

}  // namespace glint
