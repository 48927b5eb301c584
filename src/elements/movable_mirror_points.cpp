#include "elements/movable_mirror_points.h"

#include "behaviours/sibling.h"
#include "core/input_utility.h"
#include "platform/physics/collider2d.h"
#include "platform/scene/registry.h"

namespace glint {

void MovableMirrorPoints::OnFirstFrame() {
    mCollider2d = RequireSibling<Collider2D>(this, "a Collider2D");
    underPointer_.reserve(16);
}

void MovableMirrorPoints::OnUpdate() {
    static const MessageId pointSelected = InternMessage("PointSelected");
    Collider2D* collider = mCollider2d.get();
    if (!collider) return;
    using PS = InputUtility::PointerState;
    if (!InputUtility::IsPointerStateOnCollider2D(0, PS::UP, collider)) return;
    // Only a release with exactly one thing under the finger picks a spot; the hit list is
    // built only in the frame of a release over this spot.
    InputUtility::GetAllUnderPointer(0, underPointer_);
    if (underPointer_.size() != 1) return;
    gameObject()->SendMessageUpwards(MessageName(pointSelected), MessageArg(transform()), true);
}

}  // namespace glint
