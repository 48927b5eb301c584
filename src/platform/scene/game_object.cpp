/*
 * Carries changes of layer, activity and components from an object to its runtime, and delivers
 * named messages to its components. SetActive works through RefreshActive, which settles the flags
 * of the subtree before the first hook runs. The message calls all end in Deliver, whose count
 * decides whether a missing receiver is logged. live_ holds back notices and hooks while an object
 * is still being built.
 */
#include "platform/scene/game_object.h"

#include "platform/scene/log.h"
#include "platform/scene/registry.h"
#include "platform/scene/runtime.h"

namespace glint {

// Popping from the back destroys components in reverse order of adding, so each one goes before
// those it was added after.
GameObject::~GameObject() {
    // Components go first, the transform (components_[0]) last.
    while (components_.size() > 1) components_.pop_back();
    components_.clear();
}

void GameObject::setLayer(int layer) {
    if (layer == layer_) return;
    layer_ = layer;
    ++stateCounter_;
    if (runtime_ && live_) runtime_->NotifyLayerChanged(this);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // A root has no parent to switch it off, so it is refreshed as if under an active one.
    Transform* p = transform_->parent();
    RefreshActive(p ? p->gameObject()->activeInHierarchy() : true);
}

void GameObject::RefreshActive(bool parentActive) {
    // Flags of the whole subtree change first; hooks follow in tree order, so a hook sees
    // the final activity of every object.
    ScratchStack<GameObject*>::Segment changed(runtime_->objectScratch_);
    auto walk = [&](auto& self, GameObject* go, bool pa) -> void {
        // A child whose own flag is off stays inactive when its parent is switched on, so it is
        // not recorded and gets no hook.
        bool now = go->activeSelf_ && pa && !go->dead_;
        if (now != go->activeInHierarchy_) {
            go->activeInHierarchy_ = now;
            changed.push_back(go);
        }
        for (Transform* c : go->transform_->children()) self(self, c->gameObject(), now);
    };
    walk(walk, this, parentActive);
    if (!changed.empty()) ++stateCounter_;
    if (!runtime_ || !live_) return;
    for (size_t i = 0; i < changed.size(); ++i) {
        GameObject* go = changed[i];
        if (!go->live_) continue;
        if (go->activeInHierarchy_) runtime_->OnActivated(go);
        else runtime_->OnDeactivated(go);
    }
}

Component* GameObject::AddComponent(const ComponentType& type) {
    auto c = type.Create();
    Component* raw = c.get();
    raw->gameObject_ = this;
    raw->type_ = &type;
    raw->sequence_ = runtime_->nextSequence_++;
    components_.push_back(std::move(c));
    runtime_->newComponents_.push_back(raw);
    // On an inactive or unfinished object the component is only queued in newComponents_; neither
    // call is made here.
    if (live_ && activeInHierarchy_) {
        runtime_->Awaken(raw);
        runtime_->EnableComponent(raw);
    }
    return raw;
}

void GameObject::SendMessage(const std::string& name, const MessageArg& arg, bool required) {
    SendMessage(InternMessage(name), arg, required);
}

void GameObject::SendMessage(MessageId id, const MessageArg& arg, bool required) {
    int n = Deliver(id, arg);
    // Deliver also returns 0 for an inactive or destroyed object, so a required message to one
    // logs this error too.
    if (n == 0 && required)
        Log::Error("Message '" + MessageName(id) + "' has no receiver", "object '" + name_ + "'");
}

void GameObject::SendMessageUpwards(const std::string& name, const MessageArg& arg, bool required) {
    MessageId id = InternMessage(name);
    int n = 0;
    // Inactive objects add 0 but do not stop the climb; one receiver anywhere on the way prevents
    // the error.
    for (Transform* t = transform_; t; t = t->parent()) n += t->gameObject()->Deliver(id, arg);
    if (n == 0 && required)
        Log::Error("Message '" + name + "' has no receiver", "object '" + name_ + "' and its parents");
}

int GameObject::Deliver(MessageId id, const MessageArg& arg) {
    if (!activeInHierarchy_ || dead_) return 0;
    int n = 0;
    // Index loop: a receiver may add components to this object.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        const MethodInfo* m = c->type().FindMethod(id);
        if (!m || !m->receiver) continue;
        // Counted before the guarded call, so n means receivers found, whatever the call then
        // does.
        ++n;
        runtime_->Guard(c, MessageName(id).c_str(), [&] { m->invoke(*c, arg); });
    }
    return n;
}

}  // namespace glint
