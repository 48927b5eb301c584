#pragma once
// Component: the unit of game behaviour. Its hooks are the moments the runtime calls; each has
// an empty default and the frame loop calls only the hooks a type overrides.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/scene/message.h"
#include "platform/scene/object.h"
#include "platform/scene/recycled_memory.h"
#include "platform/scene/routine.h"

namespace glint {

class GameObject;
class Transform;
class ComponentType;
class Collider2D;
struct Collision2D;
class Runtime;
class Component;
std::string DescribeComponent(const Component* c);  // "Type on 'object'"

enum class Hook : uint8_t {
    Create,           // once, when the object is first active (after every object of a load exists)
    FirstFrame,       // once, before the first Update
    Update,           // every frame
    LateUpdate,       // every frame after all updates
    PhysicsStep,      // every fixed step, before the physics world steps
    Enable,           // the component became enabled and its object active (also after Create)
    Disable,          // either stopped holding (also before Destroy)
    Destroy,          // once, at the end of the frame the object or component was destroyed
    ApplicationQuit,  // the runtime quits, before every object is destroyed
    ContactBegin,     // a collider of the object began touching another (not a trigger)
    ContactEnd,       // and stopped
    TriggerEnter,     // a collider entered a trigger of the object, or the object's collider a trigger
    TriggerExit,      // and left it
    BecameInvisible,  // no camera sees the object's renderer any more
    PointerReleasedAsButton,  // released over the collider the press began on
    SceneLoaded,      // after every object of a newly loaded scene is created
    SettingsEdited,   // edit mode: a setting changed
    Count
};
using HookMask = uint32_t;  // one bit per Hook: the hooks a type overrides
constexpr HookMask HookBit(Hook h) { return 1u << static_cast<unsigned>(h); }

// A behaviour on one object, made by GameObject::AddComponent and owned by the object; its
// settings are public members the level data writes through the component registry.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;
    // Components come and go in play (bursts, added behaviours): their memory is recycled.
    GLINT_RECYCLED_ALLOCATION

    GameObject* gameObject() const { return gameObject_; }  // its object; never null once added
    Transform* transform() const;                           // its object's transform
    Runtime& runtime() const;                               // the runtime owning its object
    const ComponentType& type() const { return *type_; }    // its registered type
    const std::string& name() const;  // the object's name

    // Enabled flag of this component; the object's activity is separate.
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);  // runs the enable or disable hook when the object is active
    bool isActiveAndEnabled() const;  // enabled, on an object active in the hierarchy

    template <class T>
    T* GetComponent() const;  // the first T on the same object, or null

    // Starts a routine owned by this component; its first step runs before this returns.
    void StartRoutine(Routine routine);
    void StopAllRoutines();  // every routine this component started ends now, unresumed

    // Every hook a component can override. Contacts carry the other collider and relative velocity.
    virtual void OnCreate() {}
    virtual void OnFirstFrame() {}
    virtual void OnUpdate() {}
    virtual void OnLateUpdate() {}
    virtual void OnPhysicsStep() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}
    virtual void OnContactBegin(const Collision2D& contact) {}
    virtual void OnContactEnd(const Collision2D& contact) {}
    virtual void OnTriggerEnter(Collider2D* other) {}
    virtual void OnTriggerExit(Collider2D* other) {}
    virtual void OnBecameInvisible() {}
    virtual void OnPointerReleasedAsButton() {}
    virtual void OnSceneLoaded() {}
    virtual void OnSettingsEdited() {}
    // Level data's last look, once every setting is read and the object placed: appends
    // {setting, problem} for values the component cannot run with (the loader reports them).
    virtual void CheckLoadedValues(std::vector<std::pair<std::string, std::string>>& problems) const {}
    // Called after each load on the components that may start in play (a prototype's, copied
    // `copies` times at once; an inactive or disabled one's, once): a type whose hooks take
    // memory when it starts (a particle buffer) adds it to `needs`, so that start does not touch
    // the heap.
    virtual void ReserveForPlay(RecycledNeeds& needs, int copies) const {}

private:
    friend class Runtime;
    friend class GameObject;
    friend std::string DescribeComponent(const Component* c);

    GameObject* gameObject_ = nullptr;
    const ComponentType* type_ = nullptr;
    uint64_t sequence_ = 0;  // creation order: the stable order within one moment
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool enableNotified_ = false;  // OnEnable delivered and not yet balanced by OnDisable
    bool destroyed_ = false;       // OnDestroy delivered
};

// Thrown by the runtime's lookups for programming errors; caught and logged by the frame loop.
class RuntimeError : public std::exception {
public:
    explicit RuntimeError(std::string m) : message_(std::move(m)) {}
    const char* what() const noexcept override { return message_.c_str(); }  // the message given

private:
    std::string message_;
};

}  // namespace glint
