/*
 * Answers pointer queries from records that the UiSystem writes while it processes events; the
 * queries themselves change no record. An id without a record reads as over nothing and pressing
 * nothing. RaycastAll is computed afresh by the UiSystem.
 */
#include "platform/ui/event_system.h"

#include "platform/scene/runtime.h"
#include "platform/ui/ui_system.h"

namespace glint {

EventSystem* EventSystem::current() {
    Runtime* rt = Runtime::CurrentOrNull();
    return rt ? rt->FindFirst<EventSystem>() : nullptr;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    for (auto& p : pointers_)
        if (p.id == pointerId) return p.over;
    return false;
}

GameObject* EventSystem::pressedObject(int pointerId) const {
    for (auto& p : pointers_)
        if (p.id == pointerId) return p.pressed.get();
    return nullptr;
}

void EventSystem::RaycastAll(Vec2 screenPoint, std::vector<RaycastResult>& out) const {
    out.clear();
    if (auto* ui = runtime().GetSystem<UiSystem>()) ui->RaycastAll(screenPoint, out);
}

// Finds or creates the record. The result points into pointers_, so adding another record or
// erasing one can invalidate it.
EventSystem::PointerRecord* EventSystem::Record(int id) {
    for (auto& p : pointers_)
        if (p.id == id) return &p;
    PointerRecord r;
    r.id = id;
    pointers_.push_back(r);
    return &pointers_.back();
}

}  // namespace glint
