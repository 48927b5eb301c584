/*
 * Answers key questions by linear search through the two constant key tables and fills a Placement
 * from the same table, so a key's place in the tables decides how it is treated.
 */
#include "platform/data/object_entry.h"

#include <algorithm>

namespace glint::data {
using nlohmann::json;

bool IsObjectKey(std::string_view key) { return ObjectKeyRank(key) < kObjectKeys.size(); }

bool IsPlacementKey(std::string_view key) {
    return std::find(kPlacementKeys.begin(), kPlacementKeys.end(), key) != kPlacementKeys.end();
}

size_t ObjectKeyRank(std::string_view key) {
    return static_cast<size_t>(std::find(kObjectKeys.begin(), kObjectKeys.end(), key) - kObjectKeys.begin());
}

Placement Placement::Of(const json& o) {
    Placement p;
    for (std::string_view key : kPlacementKeys) {
        if (key == "name") continue;
        auto it = o.find(key);
        // A key holding JSON null still gives a pointer; only an absent key gives nullptr.
        p.Slot(key) = it == o.end() ? nullptr : &*it;
    }
    return p;
}

const json*& Placement::Slot(std::string_view key) {
    if (key == "position") return position;
    if (key == "rotation") return rotation;
    if (key == "scale") return scale;
    if (key == "tag") return tag;
    if (key == "layer") return layer;
    // Reached by "active" and by keys not tested above, so callers filter first, as Of does.
    return active;
}

}  // namespace glint::data
