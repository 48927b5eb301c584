#include "level/level_bonus_count.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "level/progress_keys.h"
#include "platform/data/level_data.h"
#include "platform/scene/log.h"
#include "platform/scene/runtime.h"
#include "platform/services/preferences.h"

namespace glint {
namespace {

constexpr const char* kCounted = "CollectibleBehavior";
constexpr int kNestingLimit = 16;  // templates placing templates; the loader refuses cycles anyway

int CountIn(LevelData& data, const nlohmann::json& object, int depth);

int CountList(LevelData& data, const nlohmann::json& list, int depth) {
    int n = 0;
    if (list.is_array())
        for (auto& o : list) n += CountIn(data, o, depth);
    return n;
}

int CountIn(LevelData& data, const nlohmann::json& object, int depth) {
    if (!object.is_object() || depth > kNestingLimit) return 0;
    int n = 0;
    if (auto t = object.find("template"); t != object.end() && t->is_string()) {
        std::vector<LoadError> errors;
        if (const nlohmann::json* tj = data.TemplateJson(t->get<std::string>(), errors)) n += CountIn(data, *tj, depth + 1);
    }
    if (auto c = object.find("components"); c != object.end() && c->is_array())
        for (auto& comp : *c)
            if (comp.is_object() && comp.value("type", std::string()) == kCounted) ++n;
    if (auto ch = object.find("children"); ch != object.end()) n += CountList(data, *ch, depth);
    return n;
}

// Read once per file: level files do not change while a session runs.
std::map<std::string, int>& Counted() {
    static std::map<std::string, int> counted;
    return counted;
}

// The same counts by scene index, with the level's bonus keys, for reads in play (no path or
// key is made then). Filled by CountBonusItems; forgotten with the files' counts.
struct Known {
    int held = -1;
    std::string keys[3];  // LEVEL_nnn_BONUS_1..3
};
std::vector<Known>& ByIndex() {
    static std::vector<Known> known;
    return known;
}

}  // namespace

void ForgetCountedLevels() {
    Counted().clear();
    ByIndex().clear();
}

void CountBonusItems(Runtime& rt, int firstLevel, int lastLevel) {
    auto& known = ByIndex();
    for (int n = std::max(firstLevel, 0); n <= lastLevel && n < rt.scenes().sceneCount(); ++n) {
        if (known.size() <= static_cast<size_t>(n)) known.resize(static_cast<size_t>(n) + 1);
        Known& k = known[static_cast<size_t>(n)];
        if (k.held >= 0) continue;
        for (int b = 0; b < 3; ++b) k.keys[b] = ProgressKeys::LevelBonus(n, b + 1);
        k.held = BonusItemsInLevel(rt, n);
    }
}

int BonusItemsInLevel(Runtime& rt, int sceneIndex) {
    const auto& scenes = rt.project().scenes;
    if (sceneIndex < 0 || sceneIndex >= static_cast<int>(scenes.size())) return 0;
    if (static_cast<size_t>(sceneIndex) < ByIndex().size() && ByIndex()[static_cast<size_t>(sceneIndex)].held >= 0)
        return ByIndex()[static_cast<size_t>(sceneIndex)].held;
    LevelData* data = rt.GetSystem<LevelData>();
    if (!data) return 0;
    std::string file = (std::filesystem::path(data->root()) / scenes[static_cast<size_t>(sceneIndex)].path).string();
    auto& counted = Counted();
    if (auto it = counted.find(file); it != counted.end()) return it->second;
    nlohmann::json scene;
    std::vector<LoadError> errors;
    int n = 0;
    if (ReadJsonFile(file, scene, errors))
        n = CountList(*data, scene.value("objects", nlohmann::json::array()), 0);
    else
        Log::Error("the bonus items of scene " + std::to_string(sceneIndex) + " cannot be counted: " +
                       (errors.empty() ? file : errors.front().ToString()),
                   "LevelSelectPages");
    counted[file] = n;
    return n;
}

int BonusItemsEarned(int sceneIndex, int held) {
    const bool known = sceneIndex >= 0 && static_cast<size_t>(sceneIndex) < ByIndex().size() &&
                       ByIndex()[static_cast<size_t>(sceneIndex)].held >= 0;
    for (int k = std::min(held, 3); k > 0; --k) {
        const bool got = known ? Preferences::GetInt(ByIndex()[static_cast<size_t>(sceneIndex)].keys[k - 1], 0) == 1
                               : Preferences::GetInt(ProgressKeys::LevelBonus(sceneIndex, k), 0) == 1;
        if (got) return k;
    }
    return 0;
}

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
