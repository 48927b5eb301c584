#pragma once
// `glint play --headless`: runs a project from one scene at fixed 1/60 s frames, fed by a
// scripted input timeline, and writes a JSON trace (docs/replay-format.md).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/render/screen.h"

namespace glint {

class Runtime;
struct MixCapture;

struct HeadlessOptions {
    std::string assets = "assets";
    int scene = 0;
    std::string input;        // input timeline file; none: no input
    std::string inputText;    // or the timeline itself, as JSON text
    int frames = -1;          // -1: until the timeline is done, plus 300 frames
    std::string prefsIn;      // JSON object of key to integer, the starting store
    std::map<std::string, int> prefs;  // more starting keys, over those of prefsIn
    // Boot at the start scene the way the game does (its music, its set-up) and go on to `scene`
    // as the last level played; the timeline and the frame count start at that level's first frame.
    bool fromStart = false;
    std::string dataDir;      // when set, a SQLite store in it instead of memory
    unsigned seed = 1;
    std::string trace;        // where to write the trace; none: not written
    std::vector<std::string> watch;
    std::string screenshot;   // PNG written at screenshotFrame
    int screenshotFrame = -1;
    // The screenshots' width in pixels; the height keeps the game's 9:16 portrait shape. A phone
    // at 3x draws the game 1170 wide.
    int screenshotWidth = Screen::kDefaultWidth;
    // More screenshots: (frame, file); frame -1 is the last frame of the run.
    std::vector<std::pair<int, std::string>> screenshots;
    bool verbose = false;     // print log lines as they come
    bool analytics = true;    // false: no usage event is made (none reaches the trace)
    // Called with the runtime once it is built, before the first scene starts (tests install
    // their probes and switches here), and after each frame with the frame's number from 1.
    std::function<void(Runtime&)> prepare;
    std::function<void(Runtime&, int frame)> afterFrame;
    std::string audioOut;     // the run's mix as a WAV file (44.1 kHz, 16-bit stereo); none: not written
    bool captureAudio = false;  // keep the mix in the result (also implied by audioOut)
};

struct HeadlessResult {
    int exitCode = 0;         // 0 ran; 2 could not start (bad project, scene, input or prefs)
    nlohmann::json trace;
    std::shared_ptr<MixCapture> audio;  // the run's mix, when asked for
};

HeadlessResult RunHeadless(const HeadlessOptions& options);

}  // namespace glint
