#pragma once
// A scene object: name, tag, physics layer, activity, a Transform and its components.
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/message.h"
#include "platform/scene/transform.h"

namespace glint {

class ComponentType;
using MessageId = int;

// Made by Runtime::CreateObject (or a load, or a copy) and owned by the runtime; it owns its
// components. Destroy it through the runtime, never with delete.
class GameObject final : public Object {
public:
    ~GameObject() override;
    // Objects are copied and destroyed in play (bursts): their memory is recycled.
    GLINT_RECYCLED_ALLOCATION

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }      // "Untagged" unless set
    void setTag(std::string t) { tag_ = std::move(t); }  // unchecked: the loader checks project tags
    bool CompareTag(const std::string& t) const { return tag_ == t; }
    int layer() const { return layer_; }  // physics layer, 0..31
    void setLayer(int layer);  // takes effect in physics at once

    bool activeSelf() const { return activeSelf_; }  // its own flag
    bool activeInHierarchy() const { return activeInHierarchy_; }  // it and every parent active, and in the runtime
    // Sets its own flag; the enable or disable hooks of it and its children run at once.
    void SetActive(bool active);
    // Bumped whenever any object's layer or activity in the hierarchy changes, in any runtime:
    // caches over many objects ask it before checking each one.
    static uint64_t stateEpoch() { return stateCounter_; }

    Transform* transform() const { return transform_; }  // never null
    Runtime& runtime() const { return *runtime_; }       // its owner
    // A survivor is kept when another scene is loaded.
    bool survivesLoads() const { return survivesLoads_; }
    // Marks for destruction at the end of the frame (the object and its children).
    bool destroyPending() const { return destroyPending_; }
    // Objects that only serve as templates for copies: never active, never found by lookups.
    bool isPrototype() const { return prototype_; }

    // Its components in the order they were added (owned here).
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // A new component of a registered type (its requirements added first); its creation hooks
    // run now when the object is active and no batch is open.
    Component* AddComponent(const ComponentType& type);
    template <class T>
    T* AddComponent();  // the same for a registered class T
    template <class T>
    T* GetComponent() const;  // the first T on this object, or null
    template <class T>
    void GetComponents(std::vector<T*>& out) const;  // appends every T on this object
    // The first T on this object or below it (depth first; active objects only unless asked), or null.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;  // the first T on this object or its nearest parent, or null

    // Calls the receiver of that name on each component that has one, in component order.
    // When `required` and nobody receives it, the runtime's error is logged.
    void SendMessage(const std::string& name, const MessageArg& arg = {}, bool required = true);
    void SendMessage(MessageId id, const MessageArg& arg = {}, bool required = true);  // by interned id
    // The same on this object, then on each parent up to the root.
    void SendMessageUpwards(const std::string& name, const MessageArg& arg = {}, bool required = true);
    // Number of receivers reached (0 if none).
    int Deliver(MessageId id, const MessageArg& arg);

private:
    friend class Runtime;
    friend class Transform;
    friend class Component;
    friend class SceneManager;
    GameObject() = default;
    void RefreshActive(bool parentActive);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // set when the object joins the runtime
    bool survivesLoads_ = false;
    bool destroyPending_ = false;
    bool prototype_ = false;
    bool live_ = false;  // creation hooks may run (false while a batch is being built)
    bool dead_ = false;  // destroyed; memory is freed when the frame ends
    int scene_ = 0;      // which loaded scene holds the object
    Runtime* runtime_ = nullptr;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    static inline uint64_t stateCounter_ = 0;
};

template <class T>
T* GameObject::GetComponent() const {
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
void GameObject::GetComponents(std::vector<T*>& out) const {
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (Transform* child : transform_->children())
        if (auto* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = transform_; t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}

}  // namespace glint
