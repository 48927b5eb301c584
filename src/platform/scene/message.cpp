/*
 * Turns object pointers into weak references for a message argument and renders the held value as
 * short text. Describe visits the variant, with one branch chosen per alternative at compile time.
 * Scalars and strings show their value, while colours, vectors and references show just their
 * kind.
 */
#include "platform/scene/message.h"

#include <sstream>

#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

namespace glint {

// A null pointer still selects the reference alternative, with an empty handle, so empty() is
// false and Describe says "object".
MessageArg::MessageArg(GameObject* v) : value_(Ref<GameObject>(v)) {}
MessageArg::MessageArg(Transform* v) : value_(Ref<Transform>(v)) {}

std::string MessageArg::Describe() const {
    return std::visit(
        [](const auto& v) -> std::string {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::monostate>) return "no argument";
            else if constexpr (std::is_same_v<V, bool>) return v ? "bool true" : "bool false";
            else if constexpr (std::is_same_v<V, int>) return "int " + std::to_string(v);
            else if constexpr (std::is_same_v<V, float>) return "float " + std::to_string(v);
            else if constexpr (std::is_same_v<V, std::string>) return "string \"" + v + "\"";
            else if constexpr (std::is_same_v<V, Color>) return "colour";
            else if constexpr (std::is_same_v<V, Vec2>) return "vector2";
            else if constexpr (std::is_same_v<V, Vec3>) return "vector3";
            else if constexpr (std::is_same_v<V, Ref<GameObject>>) return "object";
            else if constexpr (std::is_same_v<V, Ref<Transform>>) return "transform";
            else return std::string("value of type ") + v.type().name();
        },
        value_);
}

}  // namespace glint
