/*
 * Works out a level's bonus item count from scene JSON and reads from the stored progress how many
 * were earned. CountScene first has the walk record one CountedObject for each object, together
 * with the ids it answers to. CountActive then resolves the "parent" ids and climbs each chain, a
 * second pass because an id may belong to an object the walk reaches later. BonusItemsInLevel
 * keeps each result by file path in the map behind Counted until ForgetCountedLevels empties it.
 */
#include "level/level_bonus_count.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "level/progress_keys.h"
#include "platform/data/level_data.h"
#include "platform/data/object_walk.h"
#include "platform/scene/log.h"
#include "platform/scene/runtime.h"
#include "platform/services/preferences.h"

namespace glint {
namespace {

constexpr const char* kCounted = "CollectibleBehavior";

// The objects of a scene file as the loader builds them, each with what decides whether its
// bonus items reach their first frame: its own "active", where it is placed and where a
// "parent" id moves it.
struct CountedObject {
    // Index of the object it is placed under, in the same vector; -1 for none, which ends the
    // climb in CountActive.
    int placeParent = -1;
    std::string parentId, parentScope;  // the last "parent" the loader applies ("" for none)
    bool activeSelf = true;
    int items = 0;                      // enabled CollectibleBehaviors on it
};

// Looks at the raw entry first: one that lists no CollectibleBehavior returns 0 without the cost
// of merging its JSON. Otherwise the merged components are counted, so an override of "enabled" is
// respected, and a component without that key counts as enabled.
int ItemsOn(const data::WalkedObject& w) {
    auto has = [](const nlohmann::json* o) {
        if (!o || !o->is_object()) return false;
        auto c = o->find("components");
        if (c == o->end() || !c->is_array()) return false;
        for (auto& comp : *c)
            if (comp.is_object() && comp.value("type", std::string()) == kCounted) return true;
        return false;
    };
    if (!has(w.entry)) return 0;
    nlohmann::json e = w.Effective();
    int n = 0;
    for (auto& comp : e.value("components", nlohmann::json::array()))
        if (comp.is_object() && comp.value("type", std::string()) == kCounted && comp.value("enabled", true) == true) ++n;
    return n;
}

// Bonus items on objects active in the hierarchy once every "parent" id is resolved, as the
// loader resolves them (the object's own scope first, then the enclosing ones).
int CountActive(const std::vector<CountedObject>& objects, const std::map<std::string, int>& ids) {
    // Tries the id in ever wider scopes: "x" asked from "a/b/" is looked up as "a/b/x", "a/x" and
    // "x", then gives -1. Scopes end in a slash, which pop_back drops before the next one is
    // searched for.
    auto lookup = [&](const std::string& id, std::string scope) {
        while (true) {
            if (auto it = ids.find(scope + id); it != ids.end()) return it->second;
            if (scope.empty()) return -1;
            scope.pop_back();
            auto slash = scope.rfind('/');
            scope = slash == std::string::npos ? "" : scope.substr(0, slash + 1);
        }
    };
    std::vector<int> parent(objects.size());
    for (size_t i = 0; i < objects.size(); ++i) {
        const CountedObject& o = objects[i];
        // The placement stays the parent when the "parent" id is empty or names no known object.
        parent[i] = o.placeParent;
        if (!o.parentId.empty())
            if (int p = lookup(o.parentId, o.parentScope); p >= 0) parent[i] = p;
    }
    int n = 0;
    for (size_t i = 0; i < objects.size(); ++i) {
        if (!objects[i].items) continue;
        bool active = true;
        // A chain without a cycle visits at most objects.size() objects, the starting one
        // included, so the bound never cuts a proper climb short.
        size_t steps = 0;  // a parent cycle (the loader refuses it) ends the climb
        for (int at = static_cast<int>(i); at >= 0 && active && steps <= objects.size(); at = parent[static_cast<size_t>(at)], ++steps)
            active = objects[static_cast<size_t>(at)].activeSelf;
        if (active) n += objects[i].items;
    }
    return n;
}

int CountScene(LevelData& data, const nlohmann::json& list) {
    std::vector<CountedObject> objects;
    std::map<std::string, int> ids;
    std::vector<LoadError> ignored;  // the loader reports them
    data::WalkObjects(
        list, [&](const std::string& name) { return data.TemplateJson(name, ignored); },
        [&](const data::WalkedObject& w) {
            // Every visited object gets an entry, also one without items, because parents are
            // stored as positions in this vector.
            int me = static_cast<int>(objects.size());
            CountedObject& o = objects.emplace_back();
            o.placeParent = w.parent;
            const nlohmann::json* active = w.Key("active");
            // Only a literal false switches the object off; a missing or non-boolean "active"
            // counts as active.
            o.activeSelf = !(active && active->is_boolean() && !active->get<bool>());
            auto parentOf = [&](const nlohmann::json* entry, const std::string& scope) {
                if (auto p = entry->find("parent"); p != entry->end() && p->is_string()) {
                    o.parentId = p->get<std::string>();
                    o.parentScope = scope;
                }
            };
            parentOf(w.entry, w.scope);
            // Each parentOf call that finds a string overwrites the one before, so the order
            // decides: the object's own entry first, then the layers from last to first, leaving
            // instances.front() the final word.
            for (auto layer = w.instances.rbegin(); layer != w.instances.rend(); ++layer) parentOf(layer->entry, layer->scope);
            // emplace keeps the first owner of an id. Objects that share an instance layer all
            // offer its id, and the one visited first gets it.
            if (!w.localId.empty()) ids.emplace(w.scope + w.localId, me);
            for (auto& layer : w.instances) ids.emplace(layer.id, me);
            o.items = ItemsOn(w);
            return true;
        });
    return CountActive(objects, ids);
}

// Read once per file: level files do not change while a session runs.
std::map<std::string, int>& Counted() {
    static std::map<std::string, int> counted;
    return counted;
}

}  // namespace

void ForgetCountedLevels() { Counted().clear(); }

int BonusItemsInLevel(Runtime& rt, int sceneIndex) {
    const auto& scenes = rt.project().scenes;
    if (sceneIndex < 0 || sceneIndex >= static_cast<int>(scenes.size())) return 0;
    LevelData* data = rt.GetSystem<LevelData>();
    // This 0 is not stored, so a call made once LevelData is there still counts the level.
    if (!data) return 0;
    std::string file = (std::filesystem::path(data->root()) / scenes[static_cast<size_t>(sceneIndex)].path).string();
    auto& counted = Counted();
    if (auto it = counted.find(file); it != counted.end()) return it->second;
    nlohmann::json scene;
    std::vector<LoadError> errors;
    int n = 0;
    if (ReadJsonFile(file, scene, errors))
        n = CountScene(*data, scene.value("objects", nlohmann::json::array()));
    else
        Log::Error("the bonus items of scene " + std::to_string(sceneIndex) + " cannot be counted: " +
                       (errors.empty() ? file : errors.front().ToString()),
                   "LevelSelectPages");
    // A failed read is stored as 0 as well, so its error is logged once and the file is not tried
    // again until ForgetCountedLevels.
    counted[file] = n;
    return n;
}

int BonusItemsEarned(int sceneIndex, int held) {
    // Searches downwards, so the highest stored count wins: with held 2 and only the key for 1
    // set, the result is 1. A held of 0 or less asks for no key.
    for (int k = std::min(held, 3); k > 0; --k)
        if (Preferences::GetInt(ProgressKeys::LevelBonus(sceneIndex, k), 0) == 1) return k;
    return 0;
}

// Both ends are included, and a first level above the last gives zeros. The cap applies to each
// level before adding: levels with 5 and 2 items give 3 + 2 = 5 held.
BonusTotals BonusTotalsOf(Runtime& rt, int firstLevel, int lastLevel) {
    BonusTotals t;
    for (int n = firstLevel; n <= lastLevel; ++n) {
        int held = std::min(BonusItemsInLevel(rt, n), 3);
        t.held += held;
        t.earned += BonusItemsEarned(n, held);
    }
    return t;
}

}  // namespace glint
