#pragma once
// `glint solve`: a level author's tool and the design gate's measure. Searches the whole set-up
// space of a level: every reachable state of its pre-shot controls (mirror spots, taps, holds,
// drags in their snapped steps), the shot's timing against moving parts over one cycle, and the
// launcher's snapped directions. Each state is played once; every shot from it runs in a forked
// copy of that running level, a few at a time, and reports back through a pipe.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/scene/limits.h"

namespace glint {

struct SolveOptions {
    std::string assets = "assets";
    int scene = 1;
    bool all = false;          // every level of the project (scene 1 onwards)
    std::string report;        // JSON report file (an array with --all)
    int workers = 4;           // shots running at once
    int maxStates = 300;       // set-up states explored per level
    int maxMoves = 4;          // longest run of moves before the shot
    int timingSamples = 8;     // shot times over one cycle of the moving parts
    int frames = 900;          // frames to wait for the goal after the shot
    int levelsAtOnce = 1;      // levels searched side by side (each with `workers` shots)
    double maxSeconds = limits::kDefaultSolveSeconds;  // time budget per level; past it the search stops with an error
    bool write = false;        // save the fewest-moves timeline collecting most bonus items, and the hint
    bool writeHint = false;    // save only the hint: a simplest win and its flight
    bool quiet = false;
    bool paths = false;        // report each fewest-moves win: its set-up gestures and its flight's legs
};

struct LevelFigures {
    int level = 0;
    int states = 0;
    int directions = 0;        // the launcher's snapped launch directions
    int shots = 0;             // states x sampled release times x directions
    int choices = 0;           // states x directions: what the player chooses before the release
    int winningChoices = 0;    // choices whose shot wins at some release time tried
    double decisionBits = -1;  // log2(choices / winningChoices); -1: no win found
    int winning = 0;
    int winningAllBonus = 0;   // winning shots that also collect every bonus item
    int simplestWins = 0;      // winning shots with the fewest moves
    int simplestWinsAllBonus = 0;  // of those, the ones collecting every bonus item
    bool defaultShotWins = false;   // straight up with no set-up wins at some release frame
    int defaultShotWinFrames = 0;   // release frames of the cycle at which it wins
    int minMovesToWin = -1;    // -1: no win found
    int bonusItems = 0;
    int bonusMax = 0;
    int bonusOnSimplestWin = 0;
    int freeItems = 0;         // bonus items every winning shot collects
    int minMovesAllBonus = -1;
    int controls = 0;          // pre-shot controls at the start
    int cycleFrames = 0;       // period of the moving parts (0: nothing moves)
    std::vector<double> winDirections;  // degrees of the winning shots with the fewest moves
    // Bonus items that no winning shot collects: [{"index": load order, "name", "position": [x, y]}].
    nlohmann::json unreachableItems = nlohmann::json::array();
    // With `paths`: per fewest-moves win (one per set-up and direction, the earliest release),
    // {"deg", "moves", "setup": [{"kind": "tap"|"drag"|"hold", "points": [[x, y], ...]}],
    // "legs": [[[x, y], [x, y]], ...]} in world units; null without.
    nlohmann::json winPaths;
    double seconds = 0;
    nlohmann::json bestTimeline;      // fewest moves, most bonus items
    nlohmann::json simplestTimeline;  // fewest moves, earliest release: the hint's win
    std::string error;            // set when the level could not be searched

    nlohmann::json ToJson() const;
    static LevelFigures FromJson(const nlohmann::json& j);
};

// Searches one level. Safe to call from a test: shots run in child processes.
LevelFigures SolveLevel(const SolveOptions& options, int scene);

// Searches several levels, `levelsAtOnce` of them side by side in child processes; the
// figures come back in the order asked (without their timelines; with `write` or `writeHint`
// each child saves its level's files itself).
std::vector<LevelFigures> SolveLevels(const SolveOptions& options, const std::vector<int>& scenes);

// Saves what `write` / `writeHint` ask for: solutions/NNN.json (the best timeline) and
// hints/NNN.json (the simplest win and the legs of its flight). False when a file cannot be written.
bool WriteLevelFiles(const SolveOptions& options, const LevelFigures& figures);

int RunSolve(const SolveOptions& options);

}  // namespace glint
