#pragma once
// How each kind of setting is read from level data, copied between object copies and written
// out (to describe a loaded scene; references as instance ids, assets by name).
// Vectors and colours are JSON arrays; references are object ids; assets are names.
#include <array>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/scene/assets.h"
#include "platform/scene/enum_names.h"
#include "platform/scene/game_object.h"
#include "platform/scene/math.h"
#include "platform/scene/registry.h"  // declares SettingCodec; safe to include either first

namespace glint {

namespace detail {
// False when the number is not finite as a float (1e39, 1e400 parsed as infinity).
bool FloatFits(const nlohmann::json& j, float& out);
// A list of minCount..maxCount numbers into out[0..]; entries past the list's length untouched.
bool ReadFloats(const nlohmann::json& j, float* out, int minCount, int maxCount, std::string& err);
// "#RRGGBB", "#RRGGBBAA" (each 0..255 read as 0..1) or a list of 3 or 4 numbers (alpha 1).
// The hex digits are not checked: a character that is not one ends the number early.
bool ReadColor(const nlohmann::json& j, Color& out, std::string& err);
}  // namespace detail

template <>
struct SettingCodec<bool> {
    static const char* Name() { return "bool"; }
    static constexpr SettingKind kKind = SettingKind::Bool;
    // Every codec: Name() names the kind in error messages; Read returns false with `err` set and
    // the value as it was; Copy sets b from a (references mapped to the copies); Write gives the
    // value as JSON.
    static bool Read(bool& v, const nlohmann::json& j, SettingReader&, std::string& err) {
        if (!j.is_boolean()) return err = "expected true or false", false;
        v = j.get<bool>();
        return true;
    }
    static void Copy(const bool& a, bool& b, const RefRemap&) { b = a; }
    static void Write(const bool& v, nlohmann::json& out) { out = v; }
};

template <>
struct SettingCodec<int> {
    static const char* Name() { return "int"; }
    static constexpr SettingKind kKind = SettingKind::Int;
    // A whole number in int32 range; 1.0 is refused.
    static bool Read(int& v, const nlohmann::json& j, SettingReader&, std::string& err) {
        if (!j.is_number_integer()) return err = "expected an integer", false;
        if (j.is_number_unsigned() ? j.get<uint64_t>() > INT32_MAX : (j.get<int64_t>() < INT32_MIN || j.get<int64_t>() > INT32_MAX))
            return err = "expected an integer from -2147483648 to 2147483647", false;
        v = j.get<int>();
        return true;
    }
    static void Copy(const int& a, int& b, const RefRemap&) { b = a; }
    static void Write(const int& v, nlohmann::json& out) { out = v; }
};

template <>
struct SettingCodec<float> {
    static const char* Name() { return "float"; }
    static constexpr SettingKind kKind = SettingKind::Float;
    // Any number a float holds finitely.
    static bool Read(float& v, const nlohmann::json& j, SettingReader&, std::string& err) {
        if (!j.is_number()) return err = "expected a number", false;
        if (!detail::FloatFits(j, v)) return err = "expected a finite number a float holds", false;
        return true;
    }
    static void Copy(const float& a, float& b, const RefRemap&) { b = a; }
    static void Write(const float& v, nlohmann::json& out) { out = v; }
};

template <>
struct SettingCodec<std::string> {
    static const char* Name() { return "string"; }
    static constexpr SettingKind kKind = SettingKind::String;
    static bool Read(std::string& v, const nlohmann::json& j, SettingReader&, std::string& err) {
        if (!j.is_string()) return err = "expected a string", false;
        v = j.get<std::string>();
        return true;
    }
    static void Copy(const std::string& a, std::string& b, const RefRemap&) { b = a; }
    static void Write(const std::string& v, nlohmann::json& out) { out = v; }
};

template <>
struct SettingCodec<Vec2> {
    static const char* Name() { return "vector2"; }
    static constexpr SettingKind kKind = SettingKind::Vector2;
    // [x, y].
    static bool Read(Vec2& v, const nlohmann::json& j, SettingReader&, std::string& err) {
        float f[2];
        if (!detail::ReadFloats(j, f, 2, 2, err)) return false;
        v = {f[0], f[1]};
        return true;
    }
    static void Copy(const Vec2& a, Vec2& b, const RefRemap&) { b = a; }
    static void Write(const Vec2& v, nlohmann::json& out) { out = {v.x, v.y}; }
};

template <>
struct SettingCodec<Vec3> {
    static const char* Name() { return "vector3"; }
    static constexpr SettingKind kKind = SettingKind::Vector3;
    // [x, y] or [x, y, z]; z is 0 when left out.
    static bool Read(Vec3& v, const nlohmann::json& j, SettingReader&, std::string& err) {
        float f[3] = {0, 0, 0};
        if (!detail::ReadFloats(j, f, 2, 3, err)) return false;
        v = {f[0], f[1], f[2]};
        return true;
    }
    static void Copy(const Vec3& a, Vec3& b, const RefRemap&) { b = a; }
    static void Write(const Vec3& v, nlohmann::json& out) { out = {v.x, v.y, v.z}; }
};

template <>
struct SettingCodec<Color> {
    static const char* Name() { return "colour"; }
    static constexpr SettingKind kKind = SettingKind::Colour;
    static bool Read(Color& v, const nlohmann::json& j, SettingReader&, std::string& err) {
        return detail::ReadColor(j, v, err);
    }
    static void Copy(const Color& a, Color& b, const RefRemap&) { b = a; }
    static void Write(const Color& v, nlohmann::json& out) { out = {v.r, v.g, v.b, v.a}; }  // [r, g, b, a], each 0..1
};

template <>
struct SettingCodec<LayerMask> {
    static const char* Name() { return "layer mask"; }
    static constexpr SettingKind kKind = SettingKind::LayerMask;
    // The mask as a number, or a list of the project's layer names.
    static bool Read(LayerMask& v, const nlohmann::json& j, SettingReader& r, std::string& err) {
        if (j.is_number_integer()) {
            // -1 is every layer; anything beyond 32 bits is not a mask.
            if (j.is_number_unsigned() ? j.get<uint64_t>() > UINT32_MAX : j.get<int64_t>() < -1)
                return err = "expected a mask from 0 to 4294967295 (or -1 for every layer)", false;
            v.value = static_cast<uint32_t>(j.get<int64_t>());
            return true;
        }
        if (!j.is_array()) return err = "expected a list of layer names or an integer", false;
        uint32_t bits = 0;
        for (auto& e : j) {
            if (!e.is_string()) return err = "expected layer names", false;
            int i = r.LayerIndex(e.get<std::string>());
            if (i < 0) return err = "unknown layer '" + e.get<std::string>() + "'", false;
            bits |= 1u << i;
        }
        v.value = bits;
        return true;
    }
    static void Copy(const LayerMask& a, LayerMask& b, const RefRemap&) { b = a; }
    static void Write(const LayerMask& v, nlohmann::json& out) { out = v.value; }  // always the number
};

template <class E>
struct SettingCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static const char* Name() { return "enumeration"; }
    static constexpr SettingKind kKind = SettingKind::Enumeration;
    // The names level data may write, in the order of the values (none without EnumNames).
    static std::vector<std::string> ValueNames() {
        if constexpr (EnumNames<E>::defined) return {std::begin(EnumNames<E>::names), std::end(EnumNames<E>::names)};
        else return {};
    }
    // A value's name, or its index from 0 (below the number of names; without EnumNames any
    // index from 0 is taken unchecked).
    static bool Read(E& v, const nlohmann::json& j, SettingReader&, std::string& err) {
        if (j.is_number_integer()) {
            int64_t n = j.is_number_unsigned() && j.get<uint64_t>() > INT64_MAX ? -1 : j.get<int64_t>();
            int64_t count = INT32_MAX;
            if constexpr (EnumNames<E>::defined) count = static_cast<int64_t>(std::size(EnumNames<E>::names));
            if (n < 0 || n >= count) return err = "expected an enumeration value from 0 to " + std::to_string(count - 1), false;
            v = static_cast<E>(static_cast<int>(n));
            return true;
        }
        if constexpr (EnumNames<E>::defined) {
            if (j.is_string()) {
                int i = 0;
                for (const char* n : EnumNames<E>::names) {
                    if (j.get<std::string>() == n) {
                        v = static_cast<E>(i);
                        return true;
                    }
                    ++i;
                }
                std::string all;
                for (const char* n : EnumNames<E>::names) all += std::string(all.empty() ? "" : ", ") + n;
                return err = "expected one of " + all, false;
            }
        }
        return err = "expected an enumeration value", false;
    }
    static void Copy(const E& a, E& b, const RefRemap&) { b = a; }
    static void Write(const E& v, nlohmann::json& out) { out = static_cast<int>(v); }  // the index, not the name
};

// Object, transform and component references: the JSON value is the id of an object.
template <class T>
struct SettingCodec<Ref<T>> {
    static constexpr SettingKind kKind = std::is_same_v<T, GameObject> ? SettingKind::ObjectReference
                                         : std::is_same_v<T, Transform> ? SettingKind::TransformReference
                                                                        : SettingKind::ComponentReference;
    static const char* Name() {
        if constexpr (std::is_same_v<T, GameObject>) return "object reference";
        else if constexpr (std::is_same_v<T, Transform>) return "transform reference";
        else return "component reference";
    }
    // null for none; otherwise what SettingReader::ResolveObject takes. A component reference is
    // the referenced object's first component of type T; false when it has none.
    static bool Read(Ref<T>& v, const nlohmann::json& j, SettingReader& r, std::string& err) {
        if (j.is_null()) {
            v = nullptr;
            return true;
        }
        GameObject* go = r.ResolveObject(j, err);
        if (!go) return false;
        if constexpr (std::is_same_v<T, GameObject>) {
            v = go;
        } else if constexpr (std::is_same_v<T, Transform>) {
            v = go->transform();
        } else {
            // The id names an object, not a component, so the component is picked by type. A
            // reference to a kind the object lacks is refused here rather than left null.
            T* c = go->GetComponent<T>();
            if (!c) return err = "object '" + go->name() + "' has no component of the referenced kind", false;
            v = c;
        }
        return true;
    }
    // Into the copied tree: the copy of the referenced object, else the same object.
    static void Copy(const Ref<T>& a, Ref<T>& b, const RefRemap& remap) {
        T* p = a.get();
        b = p ? static_cast<T*>(remap.Map(p)) : nullptr;
    }
    // The referenced object's handle (null for none): describes, does not round-trip.
    static void Write(const Ref<T>& v, nlohmann::json& out) {
        // For index 5 and generation 2 this writes {"ref": [5, 2]}: nlohmann::json reads the outer
        // braces as an object because their one entry is a pair starting with a string.
        if (v.get()) out = {{"ref", {v.handle().index, v.handle().generation}}};
        else out = nullptr;
    }
};

template <class V>
struct SettingCodec<std::vector<V>> {
    static const char* Name() { return "list"; }
    // A list of V's form; the error names the first bad entry ("[3]: expected a number").
    static bool Read(std::vector<V>& v, const nlohmann::json& j, SettingReader& r, std::string& err) {
        if (!j.is_array()) return err = "expected a list", false;
        // Filled separately and moved into v at the end, so one bad element leaves the previous
        // list intact.
        std::vector<V> out(j.size());
        for (size_t i = 0; i < j.size(); ++i)
            if (!SettingCodec<V>::Read(out[i], j[i], r, err)) {
                // Each level puts its index in front of the inner message, so a fault in a nested
                // list reads "[1]: [0]: expected an integer".
                err = "[" + std::to_string(i) + "]: " + err;
                return false;
            }
        v = std::move(out);
        return true;
    }
    static void Copy(const std::vector<V>& a, std::vector<V>& b, const RefRemap& remap) {
        // Copied element by element rather than with b = a, so that references inside the list go
        // through the remap as well. The resize also drops surplus elements of b.
        b.resize(a.size());
        for (size_t i = 0; i < a.size(); ++i) SettingCodec<V>::Copy(a[i], b[i], remap);
    }
    static void Write(const std::vector<V>& v, nlohmann::json& out) {
        // Set to an array first, so an empty list is written as [] and not as null.
        out = nlohmann::json::array();
        // emplace_back appends a null element and returns a reference to it, which the element
        // codec then fills in place.
        for (auto& e : v) SettingCodec<V>::Write(e, out.emplace_back());
    }
};

// Assets by name (sprites, clips, materials, fonts, the mixer): shared, never copied deeply.
template <class A>
struct SettingCodec<std::shared_ptr<A>> {
    static const char* Name() { return "asset name"; }
    static constexpr SettingKind kKind = SettingKind::AssetName;
    // null for none, else the asset's name (SettingReader::ResolveAsset).
    static bool Read(std::shared_ptr<A>& v, const nlohmann::json& j, SettingReader& r, std::string& err) {
        if (j.is_null()) {
            v = nullptr;
            return true;
        }
        if (!j.is_string()) return err = "expected an asset name", false;
        auto p = r.ResolveAsset(typeid(A), j.get<std::string>(), err);
        if (!p) return false;
        v = std::static_pointer_cast<A>(p);
        return true;
    }
    static void Copy(const std::shared_ptr<A>& a, std::shared_ptr<A>& b, const RefRemap&) { b = a; }
    // The name it was loaded or added under ("" if the asset tables never saw it); null for none.
    static void Write(const std::shared_ptr<A>& v, nlohmann::json& out) {
        if (v) out = Assets::NameOf(typeid(A), v.get());
        else out = nullptr;
    }
};

}  // namespace glint
