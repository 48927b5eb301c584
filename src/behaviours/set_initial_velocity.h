#pragma once
// Gives its object's body a starting velocity at the first frame: `localDir` turned by the
// object's rotation (not scale or position), at `speed`. A zero direction is reported and the
// component switches itself off.
#include "platform/render/gizmos.h"
#include "platform/scene/describe.h"
#include "platform/scene/game_object.h"
#include "platform/scene/math.h"

namespace glint {

class SetInitialVelocity : public Component, public SelectedGizmos {
public:
    GLINT_COMPONENT(SetInitialVelocity);
    GLINT_SETTINGS(speed, localDir)

    float speed = 10;            // world units per second
    Vec3 localDir{0, 1, 0};      // in the object's local space

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnUpdate() override;            // development views: the debug line
    void DrawSelectedGizmos() override;
    Vec2 CurrentVelocity() const;        // the body's, or the one it will give
};

}  // namespace glint
