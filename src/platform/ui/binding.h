#pragma once
// A control's event bound in level data to an operation of a component:
//   {"target": "objId", "component": "MenuBehavior", "method": "SwitchStateTo", "arg": 2}
//   {"target": "objId", "component": "AudioMixerParameterToggleBehavior", "method": "OnToggle", "dynamic": true}
// "arg" is a fixed bool, number or string; "dynamic": true passes the event's own value (a
// toggle's new state); neither: no argument. The operation is looked up through the component
// registry when the event fires; a missing object, component or operation, or an argument the
// operation does not take, is logged with the control that owns the binding and skipped.
#include <string>
#include <vector>

#include "platform/scene/message.h"
#include "platform/scene/object.h"
#include "platform/scene/registry.h"

namespace glint {

class GameObject;
class Component;

// One binding; copied with its control (its target remapped into a copied tree).
struct Binding {
    enum class Arg : uint8_t { None, Fixed, Dynamic };  // no argument, `value`, or the event's own value
    Ref<GameObject> target;  // weak: a destroyed target is logged and skipped when the event fires
    std::string component;  // the registered type name on the target
    std::string method;  // a bindable operation of that type
    Arg arg = Arg::None;
    MessageArg value;  // the fixed argument
    mutable MessageId methodId = -1;  // interned when read (or at the first call)

    static Binding To(GameObject* target, std::string component, std::string method);  // a binding without argument (for code and tests)
    Binding& With(MessageArg fixed);  // passes `fixed` on every call
    Binding& Dynamic();  // passes the event's value
    void Invoke(const MessageArg& eventValue, Component* owner) const;  // calls the operation now; problems logged naming `owner`
};

// Calls each binding in order; one failing does not stop the others.
void InvokeBindings(const std::vector<Binding>& list, const MessageArg& eventValue, Component* owner);

template <>
struct SettingCodec<Binding> {
    static const char* Name() { return "binding"; }
    static bool Read(Binding& v, const nlohmann::json& j, SettingReader& r, std::string& err);
    static void Copy(const Binding& a, Binding& b, const RefRemap& remap);
    static void Write(const Binding& v, nlohmann::json& out);
};

}  // namespace glint
