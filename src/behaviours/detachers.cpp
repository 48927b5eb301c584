/*
 * One detach step serves the disable, hit and trigger variants alike.
 */
#include "behaviours/detachers.h"

#include "platform/scene/transform.h"

namespace glint {

void ChildDetacher::DetachChild() {
    if (!child) return;
    child->SetParent(nullptr, true);
    child = nullptr;
}

}  // namespace glint
