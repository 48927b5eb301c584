#pragma once
// `glint solve`: a level author's helper. Tries every snapped launch direction of a level
// (after an optional timeline of moves before the shot) and reports which complete it; with
// --write it saves the first winning timeline as the level's solution.
#include <string>

namespace glint {

struct SolveOptions {
    std::string assets = "assets";
    int scene = 1;
    std::string prefix;   // timeline file of the moves before the shot (mirrors, taps)
    int shotFrame = 30;   // frame of the press; the release follows two frames later
    int frames = 900;     // frames to wait for the goal after the shot
    bool write = false;   // save the first solution to assets/solutions/NNN.json
};

int RunSolve(const SolveOptions& options);

}  // namespace glint
