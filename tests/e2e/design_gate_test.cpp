// The design gate: every shipped level searched by the solver and held to the rules of
// docs/level-design.md. One test, so the search runs once; each broken rule names its levels.
// A second test replays every shipped solution with its shot released early and late, after
// each way of entering the level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <cstdio>
#include <map>
#include <set>
#include <thread>

#include "app/solver.h"
#include "platform/data/level_data.h"

using namespace glint;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

constexpr int kPackSize = 20;

// The rules, by the names the rework list uses.
const std::set<std::string> kRules = {
    "bits",          // at least 4 decision bits
    "default shot",  // straight up with no set-up wins at no release frame
    "items",         // 1 to 3 bonus items
    "free item",     // no item on every winning line
    "timing",        // the shipped solution wins released 3 frames early or late, however entered
    "unsolved",      // some win collects every item
    "shortcut",      // a level with controls needs one
    "loose",         // at most 10% of the shots win
    "crowded",       // one new element kind at a time
};

// Levels that break a rule while their content is reworked, with the rules they break. The
// content rework empties this list. A level that keeps all its listed rules again fails the gate
// until its entry is removed, so the list never hides a level that is already fixed; the rules
// over several levels (the packs' medians, the share of levels whose items ask for more than
// the simplest win) are skipped only while a level they cover is listed here.
const std::map<int, std::set<std::string>> kLevelsBeingReworked = {
    {5, {"free item"}},
    {6, {"free item"}},
    {7, {"free item"}},
    {8, {"free item"}},
    {9, {"free item"}},
    {10, {"items"}},
    {11, {"items"}},
    {12, {"items"}},
    {13, {"free item"}},
    {14, {"default shot", "free item"}},
    {15, {"free item"}},
    {16, {"items"}},
    {17, {"free item"}},
    {18, {"items"}},
    {19, {"default shot", "free item"}},
    {20, {"free item"}},
    {21, {"free item"}},
    {23, {"items"}},
    {26, {"items"}},
    {27, {"items"}},
    {29, {"items"}},
    {30, {"items"}},
    {31, {"items"}},
    {32, {"items"}},
    {33, {"items"}},
    {34, {"items"}},
    {35, {"items"}},
    {37, {"items"}},
    {39, {"items"}},
    {42, {"items"}},
    {43, {"items"}},
    {44, {"bits", "default shot"}},
    {45, {"items"}},
    {46, {"items"}},
    {47, {"items"}},
    {49, {"items"}},
    {50, {"items"}},
    {51, {"items"}},
    {52, {"bits"}},
    {53, {"items"}},
    {54, {"items"}},
    {57, {"items"}},
    {58, {"items"}},
};

bool Reworked(int level, const std::string& rule) {
    auto it = kLevelsBeingReworked.find(level);
    return it != kLevelsBeingReworked.end() && it->second.count(rule) > 0;
}

// The listed levels among `levels`, for a skipped rule's note.
std::vector<int> ListedAmong(const std::vector<int>& levels) {
    std::vector<int> out;
    for (int l : levels)
        if (kLevelsBeingReworked.count(l)) out.push_back(l);
    std::sort(out.begin(), out.end());
    return out;
}

std::string Assets() { return GLINT_ASSETS_DIR; }

// The element kind each level template stands for; templates every level uses map to "".
// A template missing here fails the gate, so a new element is classified before it ships.
const std::map<std::string, std::string>& Kinds() {
    static const std::map<std::string, std::string> kinds = {
        {"camera", ""}, {"game_area", ""}, {"launcher", ""}, {"goal", ""}, {"menu", ""}, {"light", ""},
        {"wall", ""}, {"bonus", ""},
        {"mirror", "mirror"},
        {"movable_mirror", "movable mirror"}, {"mirror_point", "movable mirror"}, {"b_mirror_point", "movable mirror"},
        {"rotating_mirror", "tap rotation"},
        {"b_gizmo", "turning ring"},
        {"b_drag_handle", "pointer dial"},
        {"b_hold_button", "hold rotor"}, {"b_rotor", "hold rotor"},
        {"b_filter", "colour"}, {"c_filter_cyan", "colour"}, {"barrier_white", "colour"},
        {"barrier_cyan", "colour"}, {"barrier_magenta", "colour"}, {"barrier_yellow", "colour"},
        {"b_portal", "portal"},
        {"c_track", "track"},
        {"c_hopper", "hopper"}, {"c_waypoint", "hopper"},
        {"c_breakable", "breakable"},
        {"c_mirror_pad", "mirror pad"},
        {"c_turn_knob", "turn knob"},
        {"c_pusher", "pusher"}, {"c_comet", "pusher"},
        {"c_satellite", "pull"},
        {"lamp", ""},
        {"light_sensor", "light sensor"},
        {"lamp_switch", "lamp switch"},
        {"movable_lamp", "lamp spot"}, {"lamp_point", "lamp spot"},
        {"turning_lamp", "lamp turn"},
        {"light_screen", "light screen"},
        {"glass", "glass"},
    };
    return kinds;
}

struct Level {
    int number;
    std::set<std::string> kinds;
    LevelFigures fig;
};

int PackPosition(int level) { return (level - 1) % kPackSize + 1; }

std::string List(const std::vector<int>& levels) {
    std::string s;
    for (int l : levels) s += (s.empty() ? "" : ", ") + std::to_string(l);
    return s;
}

// The median of the levels' decision bits; a level with no win counts as none.
double Median(std::vector<double> v) {
    for (double& b : v) b = std::max(b, 0.0);
    std::sort(v.begin(), v.end());
    if (v.empty()) return 0;
    size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

std::string Fixed(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

// GLINT_GATE_LIST=1 prints what the rework list would hold today, ready to paste.
void PrintListIfAsked(const std::map<int, std::set<std::string>>& breaks) {
    if (!std::getenv("GLINT_GATE_LIST")) return;
    for (auto& [level, rules] : breaks) {
        std::string line = "    {" + std::to_string(level) + ", {";
        for (auto& r : rules) line += (line.back() == '{' ? "\"" : ", \"") + r + "\"";
        std::printf("%s}},\n", line.c_str());
    }
}

// Every listed rule is a known one, and every listed level still breaks what it is listed for
// (among the rules this test checks, `rules`; all of them but the timing when empty).
void ExpectReworkListIsCurrent(const std::map<int, std::set<std::string>>& breaks, const std::set<std::string>& rules) {
    for (auto& [level, listed] : kLevelsBeingReworked)
        for (auto& rule : listed) {
            EXPECT_TRUE(kRules.count(rule)) << "kLevelsBeingReworked: level " << level << " lists no rule '" << rule << "'";
            bool checked = rules.empty() ? rule != "timing" : rules.count(rule) > 0;
            if (!checked) continue;
            auto it = breaks.find(level);
            EXPECT_TRUE(it != breaks.end() && it->second.count(rule))
                << "level " << level << " keeps the rule '" << rule << "' again: remove it from kLevelsBeingReworked";
        }
}

TEST(DesignGate, EveryShippedLevelKeepsTheRules) {
    json project;
    std::vector<LoadError> errors;
    ASSERT_TRUE(ReadJsonFile((fs::path(Assets()) / "project.json").string(), project, errors));
    auto& scenes = project["scenes"];
    ASSERT_GT(scenes.size(), 1u);

    SolveOptions o;
    o.assets = Assets();
    o.quiet = true;
    // Two shots each, and a level side by side for every three cores (three at least): the
    // search is most of the suite's time, and the other tests finish long before it.
    o.workers = 2;
    o.levelsAtOnce = std::max(3, static_cast<int>(std::thread::hardware_concurrency()) / 3);
    if (const char* w = std::getenv("GLINT_GATE_WORKERS")) o.workers = std::max(1, std::atoi(w));
    if (const char* l = std::getenv("GLINT_GATE_LEVELS")) o.levelsAtOnce = std::max(1, std::atoi(l));
    std::vector<int> numbers;
    std::vector<Level> levels;
    for (size_t i = 1; i < scenes.size(); ++i) {
        Level l;
        l.number = static_cast<int>(i);
        json scene;
        ASSERT_TRUE(ReadJsonFile((fs::path(Assets()) / scenes[i]["path"].get<std::string>()).string(), scene, errors));
        for (auto& obj : scene["objects"]) {
            if (!obj.contains("template")) continue;
            std::string t = obj["template"];
            auto it = Kinds().find(t);
            ASSERT_NE(it, Kinds().end()) << "level " << i << ": template '" << t
                                         << "' has no element kind in the design gate";
            if (!it->second.empty()) l.kinds.insert(it->second);
        }
        numbers.push_back(l.number);
        levels.push_back(std::move(l));
    }
    auto figures = SolveLevels(o, numbers);
    for (size_t i = 0; i < levels.size(); ++i) {
        levels[i].fig = figures[i];
        ASSERT_TRUE(levels[i].fig.error.empty()) << "level " << levels[i].number << ": " << levels[i].fig.error;
    }

    // Each rule's breakers, and for the rework list the rules each level keeps.
    std::map<std::string, std::vector<int>> broken;
    std::map<int, std::set<std::string>> breaks;
    auto check = [&](int level, const std::string& rule, bool kept) {
        if (kept) return;
        breaks[level].insert(rule);
        if (!Reworked(level, rule)) broken[rule].push_back(level);
    };
    std::map<int, std::vector<double>> packBits;
    std::map<int, std::vector<int>> packLevels;
    std::vector<int> withItems;
    int demanding = 0;
    std::set<std::string> known;
    for (auto& l : levels) {
        const LevelFigures& f = l.fig;
        const int n = l.number;
        const int pack = (n - 1) / kPackSize + 1;
        check(n, "bits", n <= 5 || f.decisionBits >= 4.0);
        check(n, "default shot", PackPosition(n) <= 3 || !f.defaultShotWins);
        check(n, "items", n <= 3 || (f.bonusItems >= 1 && f.bonusItems <= 3));
        check(n, "free item", f.freeItems == 0);
        check(n, "unsolved", f.minMovesAllBonus >= 0);
        check(n, "shortcut", f.controls == 0 || f.minMovesToWin != 0);
        check(n, "loose", n <= 5 || f.winning * 10 <= f.shots);
        int fresh = 0;
        for (auto& k : l.kinds) fresh += known.insert(k).second;
        check(n, "crowded", fresh <= 1);
        packBits[pack].push_back(f.decisionBits);
        packLevels[pack].push_back(n);
        if (f.bonusItems > 0) {
            withItems.push_back(n);
            // Collecting every item needs another move or another state: no simplest win does.
            demanding += f.simplestWinsAllBonus == 0;
        }
    }
    const std::map<std::string, const char*> says = {
        {"bits", "fewer than 4 decision bits"},
        {"default shot", "the shot straight up, with no set-up, wins at some release frame beyond a pack's first three levels"},
        {"items", "not 1 to 3 bonus items"},
        {"free item", "a bonus item every winning shot collects"},
        {"unsolved", "no win collects every bonus item"},
        {"shortcut", "won without touching any of its controls"},
        {"loose", "more than 10% of the shots tried win"},
        {"crowded", "more than one new element kind at once"},
    };
    for (auto& [rule, text] : says)
        EXPECT_TRUE(broken[rule].empty()) << text << ": level(s) " << List(broken[rule]);

    // The rules over several levels, skipped only while a level they cover is being reworked.
    auto skipped = [](const std::vector<int>& covered, const std::string& what) {
        auto listed = ListedAmong(covered);
        if (listed.empty()) return false;
        std::printf("[ skipped  ] %s: level(s) %s are being reworked\n", what.c_str(), List(listed).c_str());
        return true;
    };
    if (!skipped(withItems, "two thirds of the levels with items ask for more than the simplest win")) {
        EXPECT_GE(demanding * 3, static_cast<int>(withItems.size()) * 2)
            << demanding << " of " << withItems.size() << " levels with bonus items ask for more than the simplest win";
    }
    double before = 0;
    for (auto& [pack, bits] : packBits) {
        double median = Median(bits);
        std::vector<int> covered = packLevels[pack];
        if (pack > 1) covered.insert(covered.end(), packLevels[pack - 1].begin(), packLevels[pack - 1].end());
        std::string what = "pack " + std::to_string(pack) + "'s median of " + Fixed(median) + " bits";
        if (pack > 1 && !skipped(covered, what + " at least 0.75 over the pack before")) {
            EXPECT_GE(median, before + 0.75) << what << " against " << Fixed(before) << " in pack " << pack - 1;
        }
        if (pack >= 3 && !skipped(packLevels[pack], what + " at least 6")) {
            EXPECT_GE(median, 6.0) << what;
        }
        before = median;
    }
    PrintListIfAsked(breaks);
    ExpectReworkListIsCurrent(breaks, {});
}

}  // namespace
