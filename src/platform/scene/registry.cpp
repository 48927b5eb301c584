/*
 * Stores message names and component types in process-wide tables, and parses the numbers and
 * colours that settings are read from. Interning gives each name a dense id, which method lookups
 * then compare instead of text. Insert files a type under both its C++ type and its name; the name
 * map owns the entry and the type map borrows it. The JSON readers return false for a value that
 * does not fit, and ReadFloats and ReadColor also fill in an error text.
 */
#include "platform/scene/registry.h"

#include <cmath>
#include <limits>

#include <unordered_map>

#include "platform/scene/runtime.h"
#include "platform/scene/time.h"
#include "platform/scene/setting_codec.h"

namespace glint {
namespace {
struct MessageTable {
    std::unordered_map<std::string, MessageId> ids;
    std::vector<std::string> names;
};
MessageTable& messages() {
    static MessageTable t;
    return t;
}
}  // namespace

MessageId InternMessage(std::string_view name) {
    auto& t = messages();
    auto it = t.ids.find(std::string(name));
    if (it != t.ids.end()) return it->second;
    // Ids are positions in `names`, so the id must be taken before the name is appended.
    MessageId id = static_cast<MessageId>(t.names.size());
    t.names.emplace_back(name);
    t.ids.emplace(std::string(name), id);
    return id;
}

const std::string& MessageName(MessageId id) { return messages().names.at(static_cast<size_t>(id)); }

const SettingInfo* ComponentType::FindSetting(std::string_view name) const {
    for (auto& s : settings_)
        if (s.name == name) return &s;
    return nullptr;
}

const MethodInfo* ComponentType::FindMethod(MessageId id) const {
    for (auto& m : methods_)
        if (m.id == id) return &m;
    return nullptr;
}

ComponentRegistry& ComponentRegistry::Global() {
    static ComponentRegistry r;
    return r;
}

ComponentType* ComponentRegistry::Insert(std::string name, std::type_index t, bool& existed) {
    auto it = byType_.find(t);
    if (it != byType_.end()) {
        existed = true;
        return it->second;
    }
    // Thrown before either map changes, so a name clash leaves the registry as it was.
    if (byName_.count(name)) throw RuntimeError("two component types registered as '" + name + "'");
    auto type = std::make_unique<ComponentType>();
    type->name_ = name;
    type->typeIndex_ = t;
    type->index_ = static_cast<int>(byType_.size());
    // Taken before the move empties `type`; the entry itself stays at this address while the map
    // owns it.
    ComponentType* raw = type.get();
    byName_.emplace(std::move(name), std::move(type));
    byType_.emplace(t, raw);
    existed = false;
    return raw;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const ComponentType* ComponentRegistry::OfTypeIndex(std::type_index t) const {
    auto it = byType_.find(t);
    return it == byType_.end() ? nullptr : it->second;
}

std::vector<const ComponentType*> ComponentRegistry::All() const {
    std::vector<const ComponentType*> out;
    // The map is sorted, so the list comes in name order, not registration order.
    for (auto& [n, t] : byName_) out.push_back(t.get());
    return out;
}

namespace detail {
bool FloatFits(const nlohmann::json& j, float& out) {
    double d = j.get<double>();
    // The range is tested in double first, because casting a value outside float's range is
    // undefined: 1e39 is refused, 0.1 is merely rounded.
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) return false;
    out = static_cast<float>(d);
    return true;
}

float ScaledTimeNow() { return Time::time; }
void StartRoutineOn(Component& c, Routine r) { c.StartRoutine(std::move(r)); }

// `out` needs room for maxCount floats, and a failure part way leaves the earlier elements
// written.
bool ReadFloats(const nlohmann::json& j, float* out, int minCount, int maxCount, std::string& err) {
    if (!j.is_array() || static_cast<int>(j.size()) < minCount || static_cast<int>(j.size()) > maxCount) {
        err = minCount == maxCount ? "expected a list of " + std::to_string(minCount) + " numbers"
                                   : "expected a list of " + std::to_string(minCount) + " to " +
                                         std::to_string(maxCount) + " numbers";
        return false;
    }
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return err = "expected a list of numbers", false;
        if (!FloatFits(j[i], out[i])) return err = "expected numbers a float holds (" + j[i].dump() + " is not finite in single precision)", false;
    }
    return true;
}

bool ReadColor(const nlohmann::json& j, Color& out, std::string& err) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if (!s.empty() && s[0] == '#' && (s.size() == 7 || s.size() == 9)) {
            unsigned long v = std::strtoul(s.c_str() + 1, nullptr, 16);
            bool alpha = s.size() == 9;
            float a = alpha ? static_cast<float>(v & 0xFF) / 255.0f : 1.0f;
            // Eight digits put alpha in the low byte: "#FF800040" gives alpha 64/255, then the
            // shift leaves 0xFF8000, so red is 1, green 128/255 and blue 0.
            if (alpha) v >>= 8;
            out = {static_cast<float>((v >> 16) & 0xFF) / 255.0f, static_cast<float>((v >> 8) & 0xFF) / 255.0f,
                   static_cast<float>(v & 0xFF) / 255.0f, a};
            return true;
        }
        return err = "expected \"#RRGGBB\", \"#RRGGBBAA\" or a list of 3 or 4 numbers", false;
    }
    // Reading into a local array leaves `out` untouched on failure, and the preset 1 makes a
    // three-number colour opaque.
    float f[4] = {1, 1, 1, 1};
    if (!ReadFloats(j, f, 3, 4, err)) {
        // Replaces the list-only message, since a string is accepted here too.
        err = "expected \"#RRGGBB\", \"#RRGGBBAA\" or a list of 3 or 4 numbers";
        return false;
    }
    out = {f[0], f[1], f[2], f[3]};
    return true;
}
}  // namespace detail

}  // namespace glint
