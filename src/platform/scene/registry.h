#pragma once
// The component registry: one entry per component type, described next to the class
// (platform/scene/describe.h) and listed by its module.
// It names the type for level data, lists its settings, its message receivers and bindable
// operations, its execution order, and which hooks it overrides. The level loader, the UI
// bindings, named messages and object copies all read this one table.
#include <functional>
#include <map>
#include <tuple>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/scene/routine.h"

namespace glint {

using MessageId = int;
// Message and operation names are interned once; hot paths compare ids.
MessageId InternMessage(std::string_view name);  // the same id for the same name, new ids from 0 up
const std::string& MessageName(MessageId id);  // throws std::out_of_range for an id never interned

// What a setting reader needs from the loader: references by id and assets by name.
class SettingReader {
public:
    virtual ~SettingReader() = default;
    // Resolves an object reference value (an object id); nullptr with `error` set if dangling.
    virtual GameObject* ResolveObject(const nlohmann::json& value, std::string& error) = 0;
    // The asset of `type` called `name`, loaded once and shared; nullptr with `error` set when the
    // name is not a safe asset name, no loader takes the type or nothing has that name.
    virtual std::shared_ptr<void> ResolveAsset(std::type_index type, const std::string& name,
                                               std::string& error) = 0;
    virtual int LayerIndex(const std::string& name) const = 0;  // the project's layer of that name, -1 when unknown
};

// Maps objects of a copied tree to their copies (for references inside a template).
class RefRemap {
public:
    virtual ~RefRemap() = default;
    // The copy of `original` when it lies in the copied tree; otherwise `original` itself, so
    // references leading out of the tree keep pointing where they did.
    virtual Object* Map(Object* original) const = 0;
};

// The kind of value a setting holds, as its codec declares it: what a tool (the level editor)
// picks its widget by. Kinds with no codec of their own declare none: Json (edited as JSON).
enum class SettingKind {
    Json, Bool, Int, Float, String, Vector2, Vector3, Colour, LayerMask, Enumeration,
    ObjectReference, TransformReference, ComponentReference, AssetName
};

// One setting of a component type, as registered by TypeBuilder::setting.
struct SettingInfo {
    std::string name;  // its key in level data
    std::string typeName;  // for error messages: "float", "object reference", ...
    SettingKind kind = SettingKind::Json;
    std::vector<std::string> valueNames;  // an enumeration's names, in the order of its values
    // Returns false and sets `error` ("expected a number") when the value does not fit.
    std::function<bool(Component&, const nlohmann::json&, SettingReader&, std::string& error)> read;
    // Sets `to`'s value from `from`'s, references mapped through the remap (object copies).
    std::function<void(const Component& from, Component& to, const RefRemap&)> copy;
    // The current value as JSON, to describe a loaded scene (null where the kind has no writer).
    std::function<void(const Component&, nlohmann::json& out)> write;
};

// One named receiver or operation of a component type.
struct MethodInfo {
    MessageId id;  // its interned name
    bool receiver;   // reachable by named messages
    bool operation;  // bindable to on-screen controls
    std::string argumentType;  // "" for none
    // Throws RuntimeError when the argument does not fit.
    std::function<void(Component&, const MessageArg&)> invoke;
};

// One registered type; built once by TypeBuilder, read-only afterwards, owned by the registry.
class ComponentType {
public:
    const std::string& name() const { return name_; }
    // Lower runs first within each hook (0 unless set); equal orders run in creation order.
    int executionOrder() const { return order_; }
    HookMask hooks() const { return hooks_; }  // the Component hooks the class overrides, found at registration
    bool overrides(Hook h) const { return hooks_ & HookBit(h); }
    bool runsInEditMode() const { return editMode_; }  // its hooks also run in the level editor
    const std::vector<SettingInfo>& settings() const { return settings_; }  // in registration order
    const SettingInfo* FindSetting(std::string_view name) const;  // nullptr when it has no such setting
    const MethodInfo* FindMethod(MessageId id) const;  // nullptr when it has no such receiver or operation
    const std::vector<MethodInfo>& methods() const { return methods_; }
    std::unique_ptr<Component> Create() const { return factory_(); }  // a fresh component on no object, owned by the caller
    std::size_t instanceSize() const { return size_; }  // of one component of the type
    // A small number of its own, from 0 in registration order: systems index tables with it to
    // know what a component is without casting it every frame.
    int index() const { return index_; }

private:
    friend class ComponentRegistry;
    template <class T>
    friend class TypeBuilder;
    std::string name_;
    std::type_index typeIndex_ = typeid(void);
    std::function<std::unique_ptr<Component>()> factory_;
    std::size_t size_ = 0;
    HookMask hooks_ = 0;
    int order_ = 0;
    bool editMode_ = false;
    int index_ = -1;
    std::vector<SettingInfo> settings_;
    std::vector<MethodInfo> methods_;
};

template <class V, class Enable = void>
struct SettingCodec;  // specialised in setting_codec.h

template <class T>
// Fills in one ComponentType during registration; each call returns the builder to chain the next.
class TypeBuilder {
public:
    explicit TypeBuilder(ComponentType* t) : type_(t) {}

    // A public per-instance setting; `V B::*` may name a member of a base class.
    template <class V, class B>
    TypeBuilder& setting(std::string name, V B::*member);
    // Receiver of a named message (may also be an operation).
    template <class R, class B, class... P>
    // Receivers and operations take at most one argument (a wrong one throws RuntimeError when
    // called); one returning a Routine starts it on the component. The same name twice makes one
    // entry that is both.
    TypeBuilder& receiver(std::string name, R (B::*fn)(P...)) { return method(std::move(name), fn, true, false); }
    // Operation reachable from on-screen controls and editor actions.
    template <class R, class B, class... P>
    TypeBuilder& operation(std::string name, R (B::*fn)(P...)) { return method(std::move(name), fn, false, true); }
    // Where an order between types matters, the registration states it.
    TypeBuilder& order(int executionOrder) { type_->order_ = executionOrder; return *this; }
    TypeBuilder& editMode() { type_->editMode_ = true; return *this; }  // its hooks also run in the level editor

private:
    template <class R, class B, class... P>
    TypeBuilder& method(std::string name, R (B::*fn)(P...), bool receiver, bool operation);
    ComponentType* type_;
};

class ComponentRegistry {
public:
    static ComponentRegistry& Global();  // the process-wide table the modules fill at start

    // Registering the same type again changes nothing: the builder it returns writes to a
    // scratch entry, so a module's registration can safely run twice.
    template <class T>
    TypeBuilder<T> Add(std::string name);
    // Registers types that describe themselves beside their class (platform/scene/describe.h).
    template <class... T>
    void Register() { (RegisterOne<T>(), ...); }  // types already registered are skipped
    template <class T>
    bool Has() const { return byType_.count(typeid(T)) != 0; }
    const ComponentType* Find(std::string_view name) const;  // by level-data name; nullptr when unknown
    template <class T>
    const ComponentType& Of() const;  // throws RuntimeError when T is not registered
    const ComponentType* OfTypeIndex(std::type_index t) const;  // nullptr when not registered
    std::vector<const ComponentType*> All() const;  // sorted by name

private:
    template <class T>
    void RegisterOne();
    ComponentType* Insert(std::string name, std::type_index t, bool& existed);
    std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> byName_;
    std::unordered_map<std::type_index, ComponentType*> byType_;
};

// ---------------------------------------------------------------------------------------------

namespace detail {
template <class T>
HookMask DetectHooks() {
    HookMask m = 0;
#define GLINT_HOOK(H, F) \
    if constexpr (!std::is_same_v<decltype(&T::F), decltype(&Component::F)>) m |= HookBit(Hook::H);
    GLINT_HOOK(Create, OnCreate)
    GLINT_HOOK(FirstFrame, OnFirstFrame)
    GLINT_HOOK(Update, OnUpdate)
    GLINT_HOOK(LateUpdate, OnLateUpdate)
    GLINT_HOOK(PhysicsStep, OnPhysicsStep)
    GLINT_HOOK(Enable, OnEnable)
    GLINT_HOOK(Disable, OnDisable)
    GLINT_HOOK(Destroy, OnDestroy)
    GLINT_HOOK(ApplicationQuit, OnApplicationQuit)
    GLINT_HOOK(ContactBegin, OnContactBegin)
    GLINT_HOOK(ContactEnd, OnContactEnd)
    GLINT_HOOK(TriggerEnter, OnTriggerEnter)
    GLINT_HOOK(TriggerExit, OnTriggerExit)
    GLINT_HOOK(BecameInvisible, OnBecameInvisible)
    GLINT_HOOK(PointerReleasedAsButton, OnPointerReleasedAsButton)
    GLINT_HOOK(SceneLoaded, OnSceneLoaded)
    GLINT_HOOK(SettingsEdited, OnSettingsEdited)
#undef GLINT_HOOK
    return m;
}

template <class P>
const char* ArgumentTypeName() {
    using U = std::decay_t<P>;
    if constexpr (std::is_same_v<U, bool>) return "bool";
    else if constexpr (std::is_same_v<U, int>) return "int";
    else if constexpr (std::is_same_v<U, float>) return "float";
    else if constexpr (std::is_same_v<U, std::string>) return "string";
    else if constexpr (std::is_same_v<U, Color>) return "colour";
    else if constexpr (std::is_same_v<U, Vec2>) return "vector2";
    else if constexpr (std::is_same_v<U, Vec3>) return "vector3";
    else if constexpr (std::is_same_v<U, GameObject*> || std::is_same_v<U, Ref<GameObject>>) return "object";
    else if constexpr (std::is_same_v<U, Transform*> || std::is_same_v<U, Ref<Transform>>) return "transform";
    else return typeid(U).name();
}

void StartRoutineOn(Component& c, Routine r);
}  // namespace detail

template <class T>
template <class R, class B, class... P>
TypeBuilder<T>& TypeBuilder<T>::method(std::string name, R (B::*fn)(P...), bool receiver, bool operation) {
    static_assert(std::is_base_of_v<B, T>);
    static_assert(sizeof...(P) <= 1, "receivers and operations take at most one argument");
    MethodInfo info;
    info.id = InternMessage(name);
    info.receiver = receiver;
    info.operation = operation;
    if constexpr (sizeof...(P) == 1) info.argumentType = detail::ArgumentTypeName<P...>();
    info.invoke = [fn, name](Component& c, const MessageArg& arg) {
        auto& self = static_cast<T&>(c);
        auto call = [&]() -> R {
            if constexpr (sizeof...(P) == 0) {
                return (self.*fn)();
            } else {
                using Arg = std::decay_t<std::tuple_element_t<0, std::tuple<P...>>>;
                if (!arg.Is<Arg>())
                    throw RuntimeError("'" + name + "' expects " + detail::ArgumentTypeName<Arg>() +
                                       ", got " + arg.Describe());
                return (self.*fn)(arg.As<Arg>());
            }
        };
        if constexpr (std::is_same_v<R, Routine>) detail::StartRoutineOn(c, call());
        else call();
    };
    for (auto& m : type_->methods_)
        if (m.id == info.id) {
            m.receiver |= receiver;
            m.operation |= operation;
            return *this;
        }
    type_->methods_.push_back(std::move(info));
    return *this;
}

template <class T>
template <class V, class B>
TypeBuilder<T>& TypeBuilder<T>::setting(std::string name, V B::*member) {
    static_assert(std::is_base_of_v<B, T>);
    SettingInfo info;
    info.name = name;
    info.typeName = SettingCodec<V>::Name();
    if constexpr (requires { SettingCodec<V>::kKind; }) info.kind = SettingCodec<V>::kKind;
    if constexpr (requires { SettingCodec<V>::ValueNames(); }) info.valueNames = SettingCodec<V>::ValueNames();
    info.read = [member](Component& c, const nlohmann::json& j, SettingReader& r, std::string& err) {
        return SettingCodec<V>::Read(static_cast<T&>(c).*member, j, r, err);
    };
    info.copy = [member](const Component& from, Component& to, const RefRemap& remap) {
        SettingCodec<V>::Copy(static_cast<const T&>(from).*member, static_cast<T&>(to).*member, remap);
    };
    if constexpr (requires(const V& v, nlohmann::json& out) { SettingCodec<V>::Write(v, out); })
        info.write = [member](const Component& c, nlohmann::json& out) {
            SettingCodec<V>::Write(static_cast<const T&>(c).*member, out);
        };
    type_->settings_.push_back(std::move(info));
    return *this;
}

template <class T>
TypeBuilder<T> ComponentRegistry::Add(std::string name) {
    static_assert(std::is_base_of_v<Component, T>);
    bool existed = false;
    ComponentType* t = Insert(std::move(name), typeid(T), existed);
    if (!existed) {
        t->factory_ = [] { return std::unique_ptr<Component>(new T()); };
        t->size_ = sizeof(T);
        t->hooks_ = detail::DetectHooks<T>();
        return TypeBuilder<T>(t);
    }
    // Already registered: hand out a builder on a scratch entry so the table stays as it was.
    static ComponentType scratch;
    scratch = ComponentType{};
    return TypeBuilder<T>(&scratch);
}

template <class T>
void ComponentRegistry::RegisterOne() {
    static_assert(std::is_same_v<typename T::DescribedType, T>, "the class needs its own GLINT_COMPONENT");
    if (Has<T>()) return;
    TypeBuilder<T> b = Add<T>(T::kTypeName);
    if constexpr (requires { T::kRunsInEditMode; })
        if (T::kRunsInEditMode) b.editMode();
    if constexpr (requires { T::kExecutionOrder; }) b.order(T::kExecutionOrder);
    if constexpr (requires { T::DescribeSettings(b); }) T::DescribeSettings(b);
    if constexpr (requires { T::DescribeReceivers(b); }) T::DescribeReceivers(b);
    if constexpr (requires { T::DescribeOperations(b); }) T::DescribeOperations(b);
}

template <class T>
const ComponentType& ComponentRegistry::Of() const {
    auto it = byType_.find(typeid(T));
    if (it == byType_.end())
        throw RuntimeError(std::string("component type not registered: ") + typeid(T).name());
    return *it->second;
}

template <class T>
T* GameObject::AddComponent() {
    return static_cast<T*>(AddComponent(ComponentRegistry::Global().Of<T>()));
}

}  // namespace glint

