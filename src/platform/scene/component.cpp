/*
 * Answers a component's questions through the object that holds it, and passes routines and enable
 * changes to that object's runtime. Transform, runtime, name and routine calls therefore need
 * gameObject_ to be set.
 */
#include "platform/scene/component.h"

#include "platform/scene/game_object.h"
#include "platform/scene/registry.h"
#include "platform/scene/runtime.h"

namespace glint {

Component::~Component() = default;

Transform* Component::transform() const { return gameObject_->transform(); }
Runtime& Component::runtime() const { return gameObject_->runtime(); }
const std::string& Component::name() const { return gameObject_->name(); }

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->activeInHierarchy() && !destroyed_;
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The flag is stored regardless, but the runtime hears of it only while the object is live and
    // active in its hierarchy.
    if (!gameObject_ || !gameObject_->live_ || !gameObject_->activeInHierarchy()) return;
    if (enabled) runtime().EnableComponent(this);
    else runtime().DisableComponent(this);
}

void Component::StartRoutine(Routine routine) { runtime().StartRoutine(this, std::move(routine)); }
void Component::StopAllRoutines() { runtime().StopRoutines(this); }

std::string DescribeComponent(const Component* c) {
    if (!c) return {};
    // Works for a half-built component too: without type or object it gives "component on '?'".
    std::string type = c->type_ ? c->type().name() : "component";
    return type + " on '" + (c->gameObject() ? c->gameObject()->name() : std::string("?")) + "'";
}

}  // namespace glint
