/*
 * Reads level-data bindings and calls their operations when an event fires. Read resolves the
 * target, checks the operation and any fixed argument against the component registry, and keeps
 * the interned method id. Invoke looks up the target, component and operation afresh on each call,
 * since the target may have been destroyed or changed since, and reports what it cannot do instead
 * of throwing. InvokeBindings runs a list through copies held in static slots that have no lock,
 * so calls must stay on one thread.
 */
#include "platform/ui/binding.h"

#include "platform/scene/setting_codec.h"

#include <nlohmann/json.hpp>

#include "platform/scene/runtime.h"

namespace glint {

namespace {
// Whether a fixed argument from level data fits an operation's parameter type.
bool Fits(const std::string& type, const MessageArg& a) {
    if (type == "bool") return a.Is<bool>();
    if (type == "int") return a.Is<int>();
    if (type == "float") return a.Is<float>();
    if (type == "string") return a.Is<std::string>();
    // With any other parameter type Read refuses a fixed argument, so from level data such an
    // operation can be bound only with "dynamic": true.
    return false;
}
}  // namespace

// Nothing is checked here: a wrong component or method name shows up only as an error from Invoke.
Binding Binding::To(GameObject* target, std::string component, std::string method) {
    Binding b;
    b.target = target;
    b.component = std::move(component);
    b.method = std::move(method);
    return b;
}

Binding& Binding::With(MessageArg fixed) {
    arg = Arg::Fixed;
    value = std::move(fixed);
    return *this;
}

// A value stored by an earlier With stays in place but Invoke no longer looks at it; the later of
// the two calls decides.
Binding& Binding::Dynamic() {
    arg = Arg::Dynamic;
    return *this;
}

void Binding::Invoke(const MessageArg& eventValue, Component* owner) const {
    Runtime& rt = owner ? owner->runtime() : Runtime::Current();
    // Named only for an error: a press invokes its bindings in play.
    auto what = [this] { return "binding " + component + "." + method; };
    GameObject* go = target.get();
    if (!go) return rt.ReportError(what() + ": target object is missing", owner);
    const ComponentType* type = ComponentRegistry::Global().Find(component);
    if (!type) return rt.ReportError(what() + ": no component type '" + component + "'", owner);
    Component* c = nullptr;
    // Type descriptors are compared by address, so only a component of exactly the named type
    // matches, and with several of them the first is used.
    for (auto& each : go->components())
        if (&each->type() == type) {
            c = each.get();
            break;
        }
    if (!c) return rt.ReportError(what() + ": '" + go->name() + "' has no " + component, owner);
    // Read has already filled the id for level data; a binding made by To arrives with -1. Once it
    // is set, a change to method has no effect unless methodId goes back to -1.
    if (methodId < 0) methodId = InternMessage(method);
    const MethodInfo* m = type->FindMethod(methodId);
    if (!m || !m->operation) return rt.ReportError(what() + ": " + component + " has no bindable operation '" + method + "'", owner);
    // None shares this branch with Fixed: its value was never set, so it passes an empty argument.
    const MessageArg& given = arg == Arg::Dynamic ? eventValue : value;
    // Read accepts "dynamic" without knowing what the event will send, so a toggle's bool aimed at
    // an operation without a parameter is stopped only here.
    if (m->argumentType.empty() && !given.empty())
        return rt.ReportError(what() + ": takes no argument, got " + given.Describe(), owner);
    // A wrong argument throws from invoke; it is logged with the owner (as the runtime's guard
    // logs a hook) and the game goes on.
    try {
        m->invoke(*c, given);
    } catch (const std::exception& e) {
        rt.ReportError(what() + ": " + e.what(), owner);
    } catch (...) {
        rt.ReportError(what() + ": unknown exception", owner);
    }
}

void InvokeBindings(const std::vector<Binding>& list, const MessageArg& eventValue, Component* owner) {
    // By index, each binding copied first: an operation may edit the list it was called from.
    // The copies go to slots made with room for the names (one per depth: a binding may press
    // another control), so a press makes no strings.
    constexpr size_t kSlots = 4;
    static Binding slots[kSlots] = {};
    // Runs once. Assigning a string reuses the room it has, so names up to 64 characters are
    // copied into a slot without allocating.
    static bool roomMade = [] {
        for (Binding& s : slots) {
            s.component.reserve(64);
            s.method.reserve(64);
        }
        return true;
    }();
    (void)roomMade;
    static size_t depth = 0;
    // Counts down on every way out, exceptions included; a depth left too high would push later
    // presses out of the slots for good.
    struct Depth {
        size_t& d;
        ~Depth() { --d; }
    } nested{++depth};
    // The size is read again each time round, so bindings appended by an operation run in this
    // same pass.
    for (size_t i = 0; i < list.size(); ++i) {
        // Depths 1 to 4 use slots 0 to 3; a fifth nested call makes a local copy for each binding.
        if (depth > kSlots) {
            Binding b = list[i];
            b.Invoke(eventValue, owner);
            continue;
        }
        // Each depth has its own slot, so a nested call cannot overwrite the binding whose Invoke
        // is still running.
        Binding& b = slots[depth - 1];
        b = list[i];
        b.Invoke(eventValue, owner);
    }
}

bool SettingCodec<Binding>::Read(Binding& v, const nlohmann::json& j, SettingReader& r, std::string& err) {
    if (!j.is_object()) return err = "expected an object with target, component and method", false;
    // Filled apart and moved into v only at the end, so a failed read leaves v as it was.
    Binding b;
    for (auto& [k, x] : j.items())
        if (k != "target" && k != "component" && k != "method" && k != "arg" && k != "dynamic")
            return err = "unknown field '" + k + "' (expected target, component, method, arg, dynamic)", false;
    auto target = j.find("target");
    if (target == j.end()) return err = "missing 'target'", false;
    GameObject* go = r.ResolveObject(*target, err);
    if (!go) return err = "target: " + err, false;
    b.target = go;
    auto comp = j.find("component");
    if (comp == j.end() || !comp->is_string()) return err = "component: expected a component type name", false;
    b.component = comp->get<std::string>();
    auto method = j.find("method");
    if (method == j.end() || !method->is_string()) return err = "method: expected an operation name", false;
    b.method = method->get<std::string>();
    auto arg = j.find("arg");
    auto dyn = j.find("dynamic");
    if (dyn != j.end() && !dyn->is_boolean()) return err = "dynamic: expected true or false", false;
    bool dynamic = dyn != j.end() && dyn->get<bool>();
    if (arg != j.end()) {
        if (dynamic) return err = "a binding takes either 'arg' or \"dynamic\": true, not both", false;
        // Integers are tested before numbers in general because is_number is true for both: 2 is
        // stored as an int, 2.5 as a float.
        if (arg->is_boolean()) b.value = arg->get<bool>();
        else if (arg->is_number_integer()) b.value = arg->get<int>();
        else if (arg->is_number()) b.value = arg->get<float>();
        else if (arg->is_string()) b.value = arg->get<std::string>();
        else return err = "arg: expected a bool, a number or a string", false;
        b.arg = Binding::Arg::Fixed;
    } else if (dynamic) {
        b.arg = Binding::Arg::Dynamic;
    }
    // Caught here rather than at the first press: a typo in level data names its file.
    const ComponentType* type = ComponentRegistry::Global().Find(b.component);
    if (!type) return err = "component: unknown component type '" + b.component + "'", false;
    b.methodId = InternMessage(b.method);
    const MethodInfo* m = type->FindMethod(b.methodId);
    if (!m || !m->operation) return err = "method: " + b.component + " has no bindable operation '" + b.method + "'", false;
    if (b.arg == Binding::Arg::Fixed && m->argumentType.empty())
        return err = "arg: " + b.method + " takes no argument", false;
    if (b.arg == Binding::Arg::Fixed && !Fits(m->argumentType, b.value))
        return err = "arg: " + b.method + " expects " + m->argumentType + ", got " + b.value.Describe(), false;
    if (b.arg == Binding::Arg::None && !m->argumentType.empty())
        return err = b.method + " expects " + m->argumentType + ": give 'arg' or \"dynamic\": true", false;
    v = std::move(b);
    return true;
}

// The interned id is copied too, as it depends only on the method name. A target that is gone
// becomes null without going through the remap.
void SettingCodec<Binding>::Copy(const Binding& a, Binding& b, const RefRemap& remap) {
    b = a;
    GameObject* p = a.target.get();
    b.target = p ? static_cast<GameObject*>(remap.Map(p)) : nullptr;
}

// Not the form Read takes: "arg" holds the mode's number (0 none, 1 fixed, 2 dynamic) and the
// argument is described as text under "value".
void SettingCodec<Binding>::Write(const Binding& v, nlohmann::json& out) {
    SettingCodec<Ref<GameObject>>::Write(v.target, out["target"]);
    out["component"] = v.component;
    out["method"] = v.method;
    out["arg"] = static_cast<int>(v.arg);
    out["value"] = v.value.Describe();
}

}  // namespace glint
