/*
 * Looks up the sibling Animator once, at the first frame, and plays animationState through it on
 * each tap; while the reference is empty, a tap does nothing.
 */
#include "elements/animate_on_tap.h"

#include "behaviours/sibling.h"
#include "platform/render/animator.h"

namespace glint {

void AnimateOnTap::OnFirstFrame() { animator = RequireSibling<Animator>(this, "an Animator"); }

void AnimateOnTap::OnPointerReleasedAsButton() {
    if (Animator* a = animator.get()) a->Play(animationState);
}

}  // namespace glint
