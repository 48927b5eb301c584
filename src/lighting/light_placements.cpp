#include "lighting/light_placements.h"

#include <utility>

namespace glint {

std::shared_ptr<LightPlacements> LightPlacements::For(const Runtime& rt) {
    // One table per runtime while any of its lights holds it. A runtime made later at the same
    // address may find the table of one gone before: harmless, every entry is checked on use.
    static std::unordered_map<const Runtime*, std::weak_ptr<LightPlacements>> tables;
    std::weak_ptr<LightPlacements>& slot = tables[&rt];
    std::shared_ptr<LightPlacements> table = slot.lock();
    if (!table) {
        std::erase_if(tables, [](const auto& t) { return t.second.expired(); });
        table = std::make_shared<LightPlacements>();
        tables[&rt] = table;
    }
    return table;
}

int LightPlacements::Acquire(const Collider2D* collider) {
    auto [it, fresh] = byCollider_.try_emplace(collider, -1);
    if (fresh) {
        if (free_.empty()) {
            it->second = static_cast<int>(entries_.size());
            entries_.emplace_back();
        } else {
            it->second = free_.back();
            free_.pop_back();
        }
        Entry& e = entries_[static_cast<size_t>(it->second)];
        e.collider = collider;
        e.circle = {};
        e.points.transform = nullptr;
    }
    ++entries_[static_cast<size_t>(it->second)].holders;
    return it->second;
}

void LightPlacements::Release(int entry) {
    if (entry < 0 || static_cast<size_t>(entry) >= entries_.size()) return;
    Entry& e = entries_[static_cast<size_t>(entry)];
    if (--e.holders > 0) return;
    byCollider_.erase(e.collider);
    e.collider = nullptr;
    free_.push_back(entry);
}

}  // namespace glint
