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

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "app/session.h"
#include "app/solver.h"
#include "level/collectible_behavior.h"
#include "level/intro_card.h"
#include "level/load_level.h"
#include "level/level_select_button_behavior.h"
#include "level/progress_keys.h"
#include "level/scene_loader.h"
#include "platform/data/level_data.h"
#include "platform/input/input_system.h"
#include "platform/input/scripted_input.h"
#include "platform/services/preferences.h"
#include "platform/scene/time.h"

#include "support/shipped_solutions.h"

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
        {"c_satellite", "pull"}, {"c_pull_centre", "pull"},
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
    std::vector<int> withItems, all;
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
        all.push_back(n);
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
    // The share is over every level: one still gaining its items changes it, so it waits for all.
    if (!skipped(all, "two thirds of the levels with items ask for more than the simplest win")) {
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

namespace {

// Fair timing: the shipped solution's shot still wins, with every item, released up to three
// frames early or late, whichever way the player came into the level.
enum class Entry { Direct, DirectCardsSeen, FromStartScene, AfterReload, FromLevelSelect };

const char* EntryName(Entry e) {
    switch (e) {
        case Entry::Direct: return "started directly";
        case Entry::DirectCardsSeen: return "started directly, its cards seen before";
        case Entry::FromStartScene: return "entered from the start scene";
        case Entry::AfterReload: return "reloaded";
        case Entry::FromLevelSelect: return "chosen in the level select";
    }
    return "?";
}

std::string SolutionPath(int level) {
    char name[32];
    std::snprintf(name, sizeof name, "%03d.json", level);
    return (fs::path(Assets()) / "solutions" / name).string();
}

std::vector<int> ShippedSolutions() { return test::SolvedLevels(); }

// Runs frames until the scene count of loads moves past `loads` (at most `limit` frames).
bool FramesUntilLoaded(Session& s, int loads, int limit) {
    for (int f = 0; f < limit && s.runtime().scenes().loadCount() == loads; ++f) s.Frame();
    return s.runtime().scenes().loadCount() != loads;
}

// A session standing at the first frame of `level`, entered the way `entry` says. The time spent
// before (menus, another level) is odd on purpose, so a part that follows the game's clock and
// not the level's shows. Entered any way but the first, the level's first-time cards count as
// seen: after a reload they are, and the timeline then leaves out their taps.
std::unique_ptr<Session> Enter(int level, Entry entry) {
    SessionOptions so;
    so.assets = Assets();
    so.analytics = false;
    if (entry == Entry::FromStartScene) so.initialPrefs[ProgressKeys::kLastLevelPlayed] = level;
    auto s = std::make_unique<Session>(so);
    if (!s->ok()) return nullptr;
    int before = level == 1 ? 2 : level - 1;
    switch (entry) {
        case Entry::Direct:
        case Entry::DirectCardsSeen:
            if (!s->Start(level)) return nullptr;
            break;
        case Entry::FromStartScene: {
            if (!s->Start(0)) return nullptr;
            if (!FramesUntilLoaded(*s, s->runtime().scenes().loadCount(), 600)) return nullptr;
            break;
        }
        case Entry::AfterReload:
        case Entry::FromLevelSelect: {
            if (!s->Start(entry == Entry::AfterReload ? level : before)) return nullptr;
            // The level's first-time card is dismissed, and the game plays on there a while;
            // before the level select, half an hour passes in one long frame (the game was
            // away), so the game's clock is far from the level's.
            auto card = std::make_shared<ScriptedInput>();
            card->TapPath(2, "Menu/Intro Cards/Card");
            s->platform().input->SetSource(card);
            for (int f = 0; f < 157; ++f) s->Frame();
            if (entry == Entry::FromLevelSelect) s->Frame(1800.0f);
            int loads = s->runtime().scenes().loadCount();
            if (entry == Entry::AfterReload) {
                SceneLoader::Reload();  // what the HUD's reload button does
            } else {
                std::vector<LevelSelectButtonBehavior*> buttons;
                s->runtime().FindAll(buttons, true);
                if (buttons.empty()) return nullptr;
                auto* load = buttons.front()->GetComponent<LoadLevel>();
                if (!load) return nullptr;
                load->level = level;  // the button a page of the level select names `level`
                load->Go();
            }
            if (!FramesUntilLoaded(*s, loads, 600)) return nullptr;
            break;
        }
    }
    if (s->runtime().scenes().activeIndex() != level) return nullptr;
    if (entry != Entry::Direct) {
        // The level's objects are built and their first frames not yet run.
        std::vector<IntroCard*> cards;
        s->runtime().FindAll(cards, true);
        for (IntroCard* c : cards) Preferences::SetInt(c->key, 1);
    }
    return s;
}

constexpr const char* kCardPath = "Menu/Intro Cards/Card";
constexpr int kFramesPerCard = 2;  // the shipped timelines' dismissing taps come every 2 frames

// The timeline of a level whose cards were seen before: no card taps, and every other event as
// much earlier as the cards held the game's clock.
nlohmann::json WithoutCards(const nlohmann::json& events) {
    int cards = 0;
    for (auto& e : events) cards += e.value("path", "") == kCardPath;
    nlohmann::json out = nlohmann::json::array();
    for (auto e : events) {
        if (e.value("path", "") == kCardPath) continue;
        e["frame"] = e["frame"].get<int>() - kFramesPerCard * cards;
        out.push_back(e);
    }
    return out;
}

// What the shot released `shift` frames off gave: 0 won with every item, 1 won without them,
// 2 lost, in a forked copy of the session standing `played` frames into the timeline.
int ShotOutcome(Session& s, int level, const nlohmann::json& events, size_t shot, int played, int shift) {
    std::fflush(stdout);
    std::fflush(stderr);
    pid_t pid = fork();
    if (pid == 0) {
        auto script = std::make_shared<ScriptedInput>();
        nlohmann::json rest = nlohmann::json::array();
        for (size_t i = shot; i < events.size(); ++i) {
            auto e = events[i];
            e["frame"] = e["frame"].get<int>() + shift - played;
            rest.push_back(e);
        }
        if (!script->LoadJson(nlohmann::json{{"events", rest}}.dump(), "shifted shot")) _exit(3);
        s.platform().input->SetSource(script);
        const std::string won = ProgressKeys::LevelComplete(level);
        const std::string all = ProgressKeys::LevelBonus(level, CollectibleBehavior::count());
        for (int f = 0; f < 1200; ++f) {
            s.Frame();
            if (Preferences::GetInt(won, 0) == 1)
                _exit(CollectibleBehavior::count() == 0 || Preferences::GetInt(all, 0) == 1 ? 0 : 1);
        }
        _exit(2);
    }
    if (pid < 0) return 3;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 3;
}

class TimingFairness : public ::testing::TestWithParam<int> {};

TEST_P(TimingFairness, TheShippedShotWinsThreeFramesEarlyOrLateHoweverTheLevelIsEntered) {
    const int level = GetParam();
    RegisterGameModules();
    nlohmann::json doc;
    std::vector<LoadError> errors;
    ASSERT_TRUE(ReadJsonFile(SolutionPath(level), doc, errors));
    std::vector<std::string> entered, misses;
    for (Entry entry : {Entry::Direct, Entry::DirectCardsSeen, Entry::FromStartScene, Entry::AfterReload,
                        Entry::FromLevelSelect}) {
        const nlohmann::json events = entry == Entry::Direct ? doc["events"] : WithoutCards(doc["events"]);
        // The shot is the last press in world space; the rest before it set the level up.
        size_t shot = events.size();
        for (size_t i = 0; i < events.size(); ++i)
            if (events[i].value("type", "") == "down" && events[i].value("space", "") == "world") shot = i;
        ASSERT_LT(shot, events.size()) << "the solution of level " << level << " has no shot";
        const int shotFrame = events[shot]["frame"].get<int>();
        auto s = Enter(level, entry);
        ASSERT_TRUE(s) << "level " << level << " cannot be " << EntryName(entry);
        auto script = std::make_shared<ScriptedInput>();
        nlohmann::json setUp(events.begin(), events.begin() + static_cast<long>(shot));
        ASSERT_TRUE(script->LoadJson(nlohmann::json{{"events", setUp}}.dump(), "set-up"));
        s->platform().input->SetSource(script);
        const int played = shotFrame - 4;
        for (int f = 0; f < played; ++f) s->Frame();
        // Every shift from the direct start; the edges and the shot itself after the others.
        std::vector<int> shifts = entry == Entry::Direct ? std::vector<int>{-3, -2, -1, 0, 1, 2, 3}
                                                         : std::vector<int>{-3, 0, 3};
        for (int shift : shifts) {
            int outcome = ShotOutcome(*s, level, events, shot, played, shift);
            if (outcome != 0)
                (shift == 0 ? entered : misses)
                    .push_back(std::string(EntryName(entry)) + ", released " + std::to_string(shift) +
                               " frame(s) off: " + (outcome == 1 ? "won without every item" : "lost"));
        }
    }
    auto lines = [](const std::vector<std::string>& v) {
        std::string all;
        for (auto& m : v) all += "\n  " + m;
        return all;
    };
    // Released on time the shot wins however the level was entered: every moving part starts
    // with the level. That is the game's to keep, whatever the level's content.
    EXPECT_TRUE(entered.empty()) << "level " << level << "'s shipped solution:" << lines(entered);
    if (Reworked(level, "timing")) {
        EXPECT_FALSE(misses.empty()) << "level " << level
                                     << " keeps the rule 'timing' again: remove it from kLevelsBeingReworked";
        return;
    }
    EXPECT_TRUE(misses.empty()) << "level " << level << "'s shipped solution:" << lines(misses);
}

INSTANTIATE_TEST_SUITE_P(Levels, TimingFairness, ::testing::ValuesIn(ShippedSolutions()),
                         [](const auto& info) { return "level_" + std::to_string(info.param); });

}  // namespace
