// The glint program: the game in a window, headless runs and demos, and level validation.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <fstream>

#include "app/demo.h"
#include "app/editor.h"
#include "app/runner.h"
#include "app/session.h"
#include "app/solver.h"
#include "app/window.h"
#include "platform/data/level_data.h"
#include "platform/scene/log.h"

using namespace glint;

int main(int argc, char** argv) {
    CLI::App app{"Glint: aim, fire, bounce the light into the goal."};
    app.fallthrough();  // --assets and --data may follow the subcommand
    std::string assets = "assets";
    std::string dataDir;
    app.add_option("--assets", assets, "project folder")->capture_default_str();
    app.add_option("--data", dataDir, "folder for preferences and analytics (default: the user's data folder)");
    bool noAnalytics = false;
    app.add_flag("--no-analytics", noAnalytics, "make no usage events at all");

    auto* play = app.add_subcommand("play", "play the game (in a window, or headless with --headless)");
    HeadlessOptions h;
    bool headless = false;
    play->add_flag("--headless", headless, "run without a window at fixed 1/60 s frames");
    play->add_option("--scene", h.scene, "scene index to start from")->capture_default_str();
    play->add_option("--input", h.input, "input timeline (docs/replay-format.md)");
    play->add_option("--frames", h.frames, "frames to run (default: the timeline's length plus 300)");
    play->add_option("--prefs-in", h.prefsIn, "starting preferences: JSON object of key to integer");
    play->add_option("--seed", h.seed, "random seed")->capture_default_str();
    play->add_option("--trace", h.trace, "write the JSON trace here");
    play->add_option("--watch", h.watch, "name of an object whose final state goes into the trace");
    play->add_option("--screenshot", h.screenshot, "write a PNG of one frame");
    play->add_option("--screenshot-frame", h.screenshotFrame, "frame of the screenshot");
    play->add_flag("--verbose", h.verbose, "print the log as it comes");

    auto* demo = app.add_subcommand("demo", "play the first levels headless and write screenshots");
    std::string out = "demo";
    int levels = 3;
    // Also an option of the program itself: the demo is what it runs without a display.
    app.add_option("--out", out, "folder for the demo's screenshots")->capture_default_str();
    demo->add_option("--levels", levels, "how many levels")->capture_default_str();

    auto* validate = app.add_subcommand("validate", "load every scene and template and report every problem");

    auto* solve = app.add_subcommand("solve", "try every launch direction of a level and report which complete it");
    SolveOptions so;
    solve->add_option("--scene", so.scene, "scene index")->capture_default_str();
    solve->add_option("--prefix", so.prefix, "timeline of the moves before the shot");
    solve->add_option("--shot-frame", so.shotFrame, "frame of the press")->capture_default_str();
    solve->add_flag("--write", so.write, "save the first solution to assets/solutions/NNN.json");

    auto* edit = app.add_subcommand("edit", "open a level in the level editor (headless with --screenshot: one PNG of it)");
    EditOptions eo;
    edit->add_option("--scene", eo.scene, "scene index")->capture_default_str();
    edit->add_option("--screenshot", eo.screenshot, "write the editor's view as a PNG instead of opening a window");
    edit->add_option("--select", eo.select, "id of the object to select at the start");

    CLI11_PARSE(app, argc, argv);
    Log::InstallStderrSink();

    if (*validate) {
        RegisterGameModules();
        auto errors = ValidateProject(assets);
        for (auto& e : errors) std::printf("%s\n", e.ToString().c_str());
        if (errors.empty()) std::printf("%s: every scene and template loads\n", assets.c_str());
        return errors.empty() ? 0 : 1;
    }
    if (*demo) return RunDemo(assets, out, levels);
    if (*edit) {
        eo.assets = assets;
        return RunEdit(eo);
    }
    if (*solve) {
        so.assets = assets;
        return RunSolve(so);
    }
    if (*play && headless) {
        h.assets = assets;
        h.dataDir = dataDir;
        h.analytics = !noAnalytics;
        return RunHeadless(h).exitCode;
    }
    int code = RunWindow(assets, dataDir, !noAnalytics);
    if (code != -1) return code;
    std::printf("glint: no display available, so running the headless demo instead (glint demo --out %s)\n",
                out.c_str());
    return RunDemo(assets, out, levels);
}
