#pragma once
// `glint play --headless`: runs a project from one scene at fixed 1/60 s frames, fed by a
// scripted input timeline, and writes a JSON trace (docs/replay-format.md).
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace glint {

struct HeadlessOptions {
    std::string assets = "assets";
    int scene = 0;
    std::string input;        // input timeline file; none: no input
    std::string inputText;    // or the timeline itself, as JSON text
    int frames = -1;          // -1: until the timeline is done, plus 300 frames
    std::string prefsIn;      // JSON object of key to integer, the starting store
    std::string dataDir;      // when set, a SQLite store in it instead of memory
    unsigned seed = 1;
    std::string trace;        // where to write the trace; none: not written
    std::vector<std::string> watch;
    std::string screenshot;   // PNG written at screenshotFrame
    int screenshotFrame = -1;
    // The screenshots' width in pixels; the height keeps the game's 9:16 portrait shape. A phone
    // at 3x draws the game 1170 wide.
    int screenshotWidth = 720;
    // More screenshots: (frame, file); frame -1 is the last frame of the run.
    std::vector<std::pair<int, std::string>> screenshots;
    bool verbose = false;     // print log lines as they come
    bool analytics = true;    // false: no usage event is made (none reaches the trace)
};

struct HeadlessResult {
    int exitCode = 0;         // 0 ran; 2 could not start (bad project, scene, input or prefs)
    nlohmann::json trace;
};

HeadlessResult RunHeadless(const HeadlessOptions& options);

}  // namespace glint
