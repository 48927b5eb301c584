/*
 * Remembers the parent before detaching from it, then copies the chosen parts of its transform in
 * late update.
 */
#include "behaviours/copy_parent_transform.h"

#include "platform/scene/runtime.h"

namespace glint {

void CopyParentTransform::OnFirstFrame() {
    parent = transform()->parent();
    transform()->SetParent(nullptr, true);
}

void CopyParentTransform::OnLateUpdate() {
    // An object that had no parent to begin with is destroyed here too.
    if (!parent) {
        runtime().Destroy(gameObject());
        return;
    }
    if (copyPosition) transform()->setPosition(parent->position());
    if (copyRotation) transform()->setRotation(parent->rotation());
    if (copyScale) transform()->setLocalScale(parent->localScale());
}

}  // namespace glint
