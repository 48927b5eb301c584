#pragma once
// The object entry of the level format, written once: the keys an entry may carry, in the order
// saved files write them; the placement keys an instance writes over its template's root and an
// override may set on any object of a template; the placement reader; and the override merge.
// The loader, the compact template forms, the bonus counter and the editor's model all read
// entries through these, so a new key is one edit here.
#include <array>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace glint::data {

// Every key of an object entry, in the order saved files write them.
inline constexpr std::array<std::string_view, 13> kObjectKeys = {
    "id", "name", "template", "parent", "position", "rotation", "scale",
    "tag", "layer", "active", "overrides", "components", "children"};

// The keys that name or place an object (not its id, parent, components or children).
inline constexpr std::array<std::string_view, 7> kPlacementKeys = {"name", "position", "rotation", "scale",
                                                                   "tag",  "layer",    "active"};

bool IsObjectKey(std::string_view key);  // one of kObjectKeys
bool IsPlacementKey(std::string_view key);  // one of kPlacementKeys
// Where `key` stands in kObjectKeys; kObjectKeys.size() for a key that is not an object key.
size_t ObjectKeyRank(std::string_view key);

// The placement keys of an object entry (null where absent), "name" aside.
struct Placement {
    const nlohmann::json* position = nullptr;
    const nlohmann::json* rotation = nullptr;
    const nlohmann::json* scale = nullptr;
    const nlohmann::json* tag = nullptr;
    const nlohmann::json* layer = nullptr;
    const nlohmann::json* active = nullptr;
    static Placement Of(const nlohmann::json& entry);  // pointers into `entry`, which must outlive the result
    // The slot of a placement key other than "name".
    const nlohmann::json*& Slot(std::string_view key);
};

// What an override merge found wrong: the override's key and what is wrong with it.
struct OverrideProblem {
    std::string key, message;
};

// Merges one object's override ({"active": false, "<Component>": {setting: value}, ...}) into
// `object`, a copy of the template's entry: placement keys replace the entry's, a component's
// settings are written over the first component of that type. Problems are appended to
// `problems` (a component override that is not {setting: value}, or names a component the
// object does not have); the rest of the override still applies. Json is nlohmann::json or
// nlohmann::ordered_json (the editor keeps the file's key order).
template <class Json, class Problems>
void MergeOverride(Json& object, const Json& override, Problems& problems) {
    if (!override.is_object()) return;
    for (auto& [key, value] : override.items()) {
        if (IsPlacementKey(key)) {
            object[key] = value;
            continue;
        }
        std::string objectId = object.contains("id") && object["id"].is_string() ? object["id"].template get<std::string>() : "?";
        if (!value.is_object()) {
            problems.push_back({key, "override of component '" + key + "' on object '" + objectId + "' must be {setting: value}"});
            continue;
        }
        bool found = false;
        if (object.contains("components") && object["components"].is_array())
            for (auto& c : object["components"])
                if (c.is_object() && c.contains("type") && c["type"] == key) {
                    for (auto& [setting, v] : value.items()) c[setting] = v;
                    found = true;
                    break;
                }
        if (!found)
            problems.push_back({key, "override names component '" + key + "' that object '" + objectId + "' does not have"});
    }
}

}  // namespace glint::data
