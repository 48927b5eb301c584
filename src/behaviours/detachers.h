#pragma once
// Detachers lift `child` to the top level of the scene, keeping its world placement, then
// forget it, so each acts at most once.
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
    void OnDisable() override { DetachChild(); }
};

class DetachChildOnHit : public ChildDetacher {
public:
    void OnContactBegin(const Collision2D&) override { DetachChild(); }
};

class DetachChildOnTriggerEnter2D : public ChildDetacher {
public:
    void OnTriggerEnter(Collider2D*) override { DetachChild(); }
};

}  // namespace glint
