#pragma once
// The argument of a named message or a bound operation: a small value.
// Game-specific payloads travel in the std::any alternative, so the runtime needs no game types.
#include <any>
#include <string>
#include <type_traits>
#include <variant>

#include "platform/scene/math.h"
#include "platform/scene/object.h"

namespace glint {

class GameObject;
class Transform;

// The one argument of a named message or bound operation: none, a plain value, a weak object
// or transform reference, or a custom value (Custom). Copied by value; references stay weak.
class MessageArg {
public:
    using Value = std::variant<std::monostate, bool, int, float, std::string, Color, Vec2, Vec3,
                               Ref<GameObject>, Ref<Transform>, std::any>;

    MessageArg() = default;
    MessageArg(bool v) : value_(v) {}
    MessageArg(int v) : value_(v) {}
    MessageArg(float v) : value_(v) {}
    MessageArg(double v) : value_(static_cast<float>(v)) {}  // kept as a float
    MessageArg(const char* v) : value_(std::string(v)) {}
    MessageArg(std::string v) : value_(std::move(v)) {}
    MessageArg(Color v) : value_(v) {}
    MessageArg(Vec2 v) : value_(v) {}
    MessageArg(Vec3 v) : value_(v) {}
    MessageArg(GameObject* v);  // message.cpp: needs the complete types
    MessageArg(Transform* v);   // both kept as weak references (null: a reference to none)
    MessageArg(Ref<GameObject> v) : value_(v) {}
    MessageArg(Ref<Transform> v) : value_(v) {}
    // Any other copyable type, read back by Is<T>/As<T> with exactly that type.
    template <class T>
    static MessageArg Custom(T v) {
        MessageArg a;
        a.value_ = std::any(std::move(v));
        return a;
    }

    bool empty() const { return std::holds_alternative<std::monostate>(value_); }  // no argument
    const Value& value() const { return value_; }

    // True when the argument can be read as T (ints widen to floats).
    template <class T>
    bool Is() const;
    // The argument as T; a programming error (std::bad_variant_access or bad_any_cast) unless Is<T>().
    template <class T>
    T As() const;
    std::string Describe() const;  // for error messages

private:
    Value value_;
};

template <class T>
bool MessageArg::Is() const {
    using U = std::decay_t<T>;
    // Widening goes one way: MessageArg(3) passes Is<float>() and As gives 3.0f, but
    // MessageArg(3.0f) fails Is<int>().
    if constexpr (std::is_same_v<U, float>) {
        return std::holds_alternative<float>(value_) || std::holds_alternative<int>(value_);
    } else if constexpr (std::is_same_v<U, GameObject*>) {
        return std::holds_alternative<Ref<GameObject>>(value_);
    } else if constexpr (std::is_same_v<U, Transform*>) {
        return std::holds_alternative<Ref<Transform>>(value_);
    } else if constexpr (std::is_same_v<U, bool> || std::is_same_v<U, int> ||
                         std::is_same_v<U, std::string> || std::is_same_v<U, Color> ||
                         std::is_same_v<U, Vec2> || std::is_same_v<U, Vec3> ||
                         std::is_same_v<U, Ref<GameObject>> || std::is_same_v<U, Ref<Transform>>) {
        return std::holds_alternative<U>(value_);
    } else {
        // get_if gives null for the other alternatives. The payload type must match exactly, so a
        // derived class does not pass as its base.
        auto* a = std::get_if<std::any>(&value_);
        return a && a->type() == typeid(U);
    }
}

template <class T>
T MessageArg::As() const {
    using U = std::decay_t<T>;
    if constexpr (std::is_same_v<U, float>) {
        if (auto* i = std::get_if<int>(&value_)) return static_cast<float>(*i);
        return std::get<float>(value_);
    } else if constexpr (std::is_same_v<U, GameObject*>) {
        // Null when the object has been destroyed since, although Is<GameObject*>() still answers
        // true.
        return std::get<Ref<GameObject>>(value_).get();
    } else if constexpr (std::is_same_v<U, Transform*>) {
        return std::get<Ref<Transform>>(value_).get();
    } else if constexpr (std::is_same_v<U, bool> || std::is_same_v<U, int> ||
                         std::is_same_v<U, std::string> || std::is_same_v<U, Color> ||
                         std::is_same_v<U, Vec2> || std::is_same_v<U, Vec3> ||
                         std::is_same_v<U, Ref<GameObject>> || std::is_same_v<U, Ref<Transform>>) {
        return std::get<U>(value_);
    } else {
        return std::any_cast<U>(std::get<std::any>(value_));
    }
}

}  // namespace glint
