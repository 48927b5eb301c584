/*
 * Turns the program's arguments into one call of a runner and hands its result back as the exit
 * code. RunCommandLine binds options to local variables and option structs, CLI11 fills them while
 * parsing, and a chain of tests on the parsed subcommands picks what runs. Formatting branches off
 * before a project folder is settled; the other commands pass through ResolveAssets first, which
 * leaves a usable folder in Common. That folder then goes to the chosen runner, directly or inside
 * its option struct. When no subcommand takes the call, the window is tried and then the demo.
 */
#include "app/command_line.h"

#include <CLI/CLI.hpp>

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/asset_location.h"
#include "app/demo.h"
#include "app/editor.h"
#include "app/format.h"
#include "app/runner.h"
#include "app/session.h"
#include "app/solver.h"
#include "app/window.h"
#include "platform/data/level_data.h"

namespace glint {

namespace {
constexpr int kUsage = 2;

// CLI11 takes an empty result as a pass and other text as the error. stoll stops at the first
// character it cannot use, so "12x" gives used 2 against size 3 and is refused. When it throws, v
// keeps its -1, which is what refuses an empty text, where used and size are both 0.
const CLI::Validator kNonNegative(
    [](std::string& text) -> std::string {
        size_t used = 0;
        long long v = -1;
        try {
            v = std::stoll(text, &used);
        } catch (...) {
        }
        return used == text.size() && v >= 0 ? "" : "expected a whole number from 0, got '" + text + "'";
    },
    "N>=0");

// One instance is bound to the program and to its subcommands, so "glint --assets DIR solve" and
// "glint solve --assets DIR" fill the same field.
struct Common {
    std::string assets;  // empty: found (asset_location.h)
    std::string dataDir;
    bool noAnalytics = false;
};

void AddAssets(CLI::App* app, Common& c) {
    app->add_option("--assets", c.assets, "project folder (default: found beside the program, or installed)");
}
void AddDataAndAnalytics(CLI::App* app, Common& c) {
    app->add_option("--data", c.dataDir, "folder for preferences and analytics (default: the user's data folder)");
    app->add_flag("--no-analytics", c.noAnalytics, "make no usage events at all");
}

// Why `folder` cannot be the project folder, or "" when it can: every subcommand refuses it the
// same way (exit 2, one line) before it loads anything.
std::string AssetsProblem(const std::string& folder) {
    namespace fs = std::filesystem;
    // The error_code overloads of status do not throw: a path that cannot be examined comes back
    // as a status that the tests below turn into a message.
    std::error_code ec;
    auto status = fs::status(folder, ec);
    if (!fs::exists(status)) return "no such folder";
    if (!fs::is_directory(status)) return "not a folder";
    const fs::path project = fs::path(folder) / "project.json";
    auto file = fs::status(project, ec);
    if (!fs::exists(file)) return "no project.json in it";
    if (!fs::is_regular_file(file)) return "its project.json is not a regular file";
    // Being a regular file does not mean it can be opened, so read permission is asked for
    // separately. errno is read right after the failed call, before anything else can change it.
    if (access(project.c_str(), R_OK) != 0) return std::string("cannot read its project.json (") + std::strerror(errno) + ")";
    return "";
}

// On success c.assets holds the folder to use, whether given or found. A folder given by the user
// is checked and never replaced by a search: if it is unusable the run ends, rather than going on
// with another project. On failure the reason is already on stderr, so the caller just returns
// kUsage.
bool ResolveAssets(Common& c) {
    if (!c.assets.empty()) {
        std::string problem = AssetsProblem(c.assets);
        if (problem.empty()) return true;
        std::fprintf(stderr, "glint: --assets %s cannot be used: %s\n", c.assets.c_str(), problem.c_str());
        return false;
    }
    // FindAssets lists the places it looked in here, which lets the failure message name them.
    std::vector<std::string> tried;
    if (auto found = FindAssets(&tried)) {
        c.assets = *found;
        return true;
    }
    std::fprintf(stderr, "glint: cannot find the game's project folder; looked in:\n");
    for (auto& t : tried) std::fprintf(stderr, "  %s\n", t.c_str());
    std::fprintf(stderr, "give it with --assets DIR\n");
    return false;
}
}  // namespace

// The options below are bound by reference to locals of this function, so those locals must stay
// in scope until parsing is over. Their initial values are the defaults, since parsing writes just
// the options that were given.
int RunCommandLine(int argc, const char* const* argv) {
    CLI::App app{"Glint: aim, fire, bounce the light into the goal.\n"
                 "Without a subcommand: the game in a window (the headless demo without a display)."};
    Common common;
    AddAssets(&app, common);
    AddDataAndAnalytics(&app, common);
    // Shared by the program's own --out and the demo's, so the folder is the same variable whether
    // the demo was asked for or is the fallback at the end.
    std::string out = "demo";
    int levels = 3;
    // The demo is what the program runs without a display, so its folder is a program option too.
    app.add_option("--out", out, "folder for the demo's screenshots when there is no display")->capture_default_str();

    auto* play = app.add_subcommand("play", "play the game (in a window, or headless with --headless)");
    AddAssets(play, common);
    AddDataAndAnalytics(play, common);
    HeadlessOptions h;
    bool headless = false;
    play->add_flag("--headless", headless, "run without a window at fixed 1/60 s frames");
    // Options that only a headless run reads; given to a window they would be silently dropped.
    std::vector<CLI::Option*> headlessOnly{
        play->add_option("--scene", h.scene, "scene index to start from")->capture_default_str()->check(kNonNegative),
        play->add_option("--input", h.input, "input timeline (docs/replay-format.md)"),
        play->add_option("--frames", h.frames, "frames to run (default: the timeline's length plus 300)")->check(kNonNegative),
        play->add_option("--prefs-in", h.prefsIn, "starting preferences: JSON object of key to integer (not with --data)"),
        play->add_option("--seed", h.seed, "random seed")->capture_default_str(),
        play->add_option("--trace", h.trace, "write the JSON trace here"),
        play->add_option("--watch", h.watch, "name of an object whose final state goes into the trace"),
        play->add_option("--screenshot", h.screenshot, "write a PNG of one frame"),
        play->add_option("--screenshot-frame", h.screenshotFrame, "frame of the screenshot (default: the last)"),
        play->add_flag("--from-start", h.fromStart, "boot at the start scene as the game does, then play --scene"),
        play->add_option("--audio-out", h.audioOut, "write the run's mix as a WAV file (44.1 kHz, 16-bit stereo)"),
        play->add_option("--screenshot-width", h.screenshotWidth, "screenshot width in pixels, height 16:9 of it")
            ->capture_default_str()->check(CLI::Range(90, 4096)),
        play->add_flag("--verbose", h.verbose, "print the log as it comes"),
    };
    play->footer("--scene and every option after it need --headless.");

    auto* demo = app.add_subcommand("demo", "play the first levels headless and write screenshots");
    AddAssets(demo, common);
    demo->add_option("--out", out, "folder for the screenshots")->capture_default_str();
    demo->add_option("--levels", levels, "how many levels")->capture_default_str()->check(kNonNegative);

    auto* validate = app.add_subcommand("validate", "load every scene and template and report every problem");
    AddAssets(validate, common);

    auto* solve = app.add_subcommand("solve", "search every set-up, shot time and launch direction of a level");
    AddAssets(solve, common);
    SolveOptions so;
    solve->add_option("--scene", so.scene, "scene index")->capture_default_str()->check(kNonNegative);
    solve->add_flag("--all", so.all, "every level of the project");
    solve->add_option("--report", so.report, "write the figures as JSON here");
    solve->add_option("--workers", so.workers, "shots run at once")->capture_default_str()->check(kNonNegative);
    solve->add_option("--max-states", so.maxStates, "set-up states explored per level")->capture_default_str()->check(kNonNegative);
    solve->add_option("--max-moves", so.maxMoves, "longest run of moves before the shot")->capture_default_str()->check(kNonNegative);
    solve->add_option("--timing-samples", so.timingSamples, "shot times tried over one cycle of the moving parts")
        ->capture_default_str()->check(kNonNegative);
    solve->add_option("--frames", so.frames, "frames to wait for the goal after a shot")->capture_default_str()->check(kNonNegative);
    solve->add_option("--levels-at-once", so.levelsAtOnce, "levels searched side by side")
        ->capture_default_str()->check(kNonNegative);
    // Strictly above zero, unlike the counts around it: a budget of 0 is a usage error here, while
    // a count of 0 passes the check.
    solve->add_option("--max-seconds", so.maxSeconds, "time budget per level; past it the search stops with an error")
        ->capture_default_str()->check(CLI::PositiveNumber);
    solve->add_flag("--write", so.write,
                    "save the fewest-moves win collecting the most bonus items as the solution, and the hint");
    solve->add_flag("--write-hint", so.writeHint, "save only the hint: a simplest win and the legs of its flight");
    solve->add_flag("--paths", so.paths, "report each fewest-moves win's set-up and the legs of its flight (winPaths)");

    auto* edit = app.add_subcommand("edit", "open a level in the level editor (headless with --screenshot: one PNG of it)");
    AddAssets(edit, common);
    EditOptions eo;
    edit->add_option("--scene", eo.scene, "scene index")->capture_default_str()->check(kNonNegative);
    edit->add_option("--screenshot", eo.screenshot, "write the editor's view as a PNG instead of opening a window");
    edit->add_option("--select", eo.select, "id of the object to select at the start");

    auto* format = app.add_subcommand("format", "write scene, template, solution and project files in their canonical form");
    std::vector<std::string> formatFiles;
    bool formatCheck = false;
    format->add_option("files", formatFiles, "JSON files to format")->required();
    format->add_flag("--check", formatCheck, "write nothing; list the files not in the canonical form (exit 1)");

    try {
        // A request for help also arrives as an exception. app.exit prints the fitting text and
        // returns 0 for it.
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Help and version are successes; every other parse failure is a usage error.
        return app.exit(e) == 0 ? 0 : kUsage;
    }
    // count() tells how often an option was given, not whether it has a value, so defaults do not
    // trip this. For example "glint play --seed 7" ends with exit code 2, while plain "glint play"
    // goes on to the window.
    if (*play && !headless)
        for (CLI::Option* o : headlessOnly)
            if (o->count() > 0) {
                std::fprintf(stderr, "glint play: %s needs --headless\n", o->get_name().c_str());
                return kUsage;
            }
    if (*format) return RunFormat(formatFiles, formatCheck);  // names its files: no project folder
    // Past this point common.assets is a folder whose project.json can be read, and the runners
    // below rely on it.
    if (!ResolveAssets(common)) return kUsage;
    const std::string& assets = common.assets;

    if (*validate) {
        // Done before the project is validated, because scenes and templates may name the game's
        // own modules.
        RegisterGameModules();
        auto errors = ValidateProject(assets);
        for (auto& e : errors) std::printf("%s\n", e.ToString().c_str());
        if (errors.empty()) std::printf("%s: every scene and template loads\n", assets.c_str());
        // Problems go to stdout as the result of the command, and one is enough to turn the exit
        // code into 1.
        return errors.empty() ? 0 : 1;
    }
    if (*demo) return RunDemo(assets, out, levels);
    if (*edit) {
        eo.assets = assets;
        eo.dataDir = common.dataDir;
        return RunEdit(eo);
    }
    if (*solve) {
        so.assets = assets;
        return RunSolve(so);
    }
    // The shared options are copied in after parsing, as h is bound just to the options of the
    // play command. The analytics flag is turned round: the option says "no", the field says
    // "yes".
    if (*play && headless) {
        h.assets = assets;
        h.dataDir = common.dataDir;
        h.analytics = !common.noAnalytics;
        return RunHeadless(h).exitCode;
    }
    // Reached by "glint" alone and by "glint play" without --headless. A result of -1 means that
    // no display was available; other codes are the window run's own and are passed on.
    int code = RunWindow(assets, common.dataDir, !common.noAnalytics);
    if (code != -1) return code;
    std::printf("glint: no display available, so running the headless demo instead (glint demo --out %s)\n",
                out.c_str());
    // levels is still 3 here, because --levels belongs to the demo command, which has returned
    // above.
    return RunDemo(assets, out, levels);
}

}  // namespace glint
