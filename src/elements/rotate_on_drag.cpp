#include "elements/rotate_on_drag.h"

#include <cmath>

#include "behaviours/sibling.h"
#include "core/input_utility.h"
#include "core/snap_transform2d.h"
#include "elements/element_support.h"
#include "platform/physics/collider2d.h"
#include "platform/scene/transform.h"

namespace glint {

using PS = InputUtility::PointerState;

void RotateOnDrag::OnFirstFrame() {
    mCollider2D = RequireSibling<Collider2D>(this, "a Collider2D");
    mSnapTransform2D = RequireSibling<SnapTransform2D>(this, "a SnapTransform2D");
}

void RotateOnDrag::OnUpdate() {
    if (dragging) {
        PS state = InputUtility::GetPointerState(0);
        // A touch that vanished without an UP frame still ends the drag.
        if (state == PS::NONE) {
            dragging = false;
            return;
        }
        HandleDrag();  // the frame of the release still turns the object
        if (state == PS::UP) dragging = false;
    } else if (InputUtility::IsPointerStateOnCollider2D(0, PS::DOWN, mCollider2D.get())) {
        dragging = true;  // turning starts in the next frame
    }
}

void RotateOnDrag::HandleDrag() {
    SnapTransform2D* snap = mSnapTransform2D.get();
    Vec2 c;
    if (!snap || !WorldToScreen2D(transform()->position(), c)) return;
    Vec2 d = InputUtility::GetPointerScreenPosition(0) - c;
    if (d.sqrMagnitude() < 25.0f) return;  // within 5 pixels of the centre the direction is noise
    snap->ApplyRotation(std::atan2(d.y, d.x) * mathf::kRad2Deg);
}

}  // namespace glint
