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

class GameObject final : public Object {
public:
    ~GameObject() override;
    // Objects are copied and destroyed in play (bursts): their memory is recycled.
    GLINT_RECYCLED_ALLOCATION

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(const std::string& t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void setLayer(int layer);  // takes effect in physics at once

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    // Bumped whenever any object's layer or activity in the hierarchy changes, in any runtime:
    // caches over many objects ask it before checking each one.
    static uint64_t stateEpoch() { return stateCounter_; }

    Transform* transform() const { return transform_; }
    Runtime& runtime() const { return *runtime_; }
    // A survivor is kept when another scene is loaded.
    bool survivesLoads() const { return survivesLoads_; }
    // Marks for destruction at the end of the frame (the object and its children).
    bool destroyPending() const { return destroyPending_; }
    // Objects that only serve as templates for copies: never active, never found by lookups.
    bool isPrototype() const { return prototype_; }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    Component* AddComponent(const ComponentType& type);
    template <class T>
    T* AddComponent();
    template <class T>
    T* GetComponent() const;
    template <class T>
    void GetComponents(std::vector<T*>& out) const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Calls the receiver of that name on each component that has one, in component order.
    // When `required` and nobody receives it, the runtime's error is logged.
    void SendMessage(const std::string& name, const MessageArg& arg = {}, bool required = true);
    void SendMessage(MessageId id, const MessageArg& arg = {}, bool required = true);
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
