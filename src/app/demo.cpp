/*
 * Plays levels 1, 2, 3 and so on from their solution files, one headless run for each, and prints
 * a readable extract of the run's trace. Each solution is read here first to find the frame of the
 * press, which sets the times of the screenshots. The loop ends at the requested count, at the
 * first level without a solution, or at the first run that fails.
 */
#include "app/demo.h"

#include <cstdio>
#include <filesystem>

#include "app/runner.h"
#include "platform/data/level_data.h"

namespace glint {
namespace fs = std::filesystem;

int RunDemo(const std::string& assets, const std::string& outDir, int levels) {
    // The error code only keeps the call from throwing. The folder test that follows decides, so a
    // folder that already exists is fine.
    std::error_code ec;
    fs::create_directories(outDir, ec);
    if (!fs::is_directory(outDir)) {
        std::fprintf(stderr, "glint demo: cannot use '%s' as the screenshot folder\n", outDir.c_str());
        return 2;
    }
    int played = 0;
    for (int level = 1; level <= levels; ++level) {
        char name[16];
        std::snprintf(name, sizeof name, "%03d", level);
        fs::path solution = fs::path(assets) / "solutions" / (std::string(name) + ".json");
        // Level 7 looks for "007.json". A gap ends the demo: with 001 and 003 present, only level
        // 1 is played.
        if (!fs::exists(solution)) break;
        HeadlessOptions o;
        o.assets = assets;
        o.scene = level;
        o.input = solution.string();
        // Aiming (the finger is down), in flight, and the summary at the end of the run.
        int press = 30;
        {
            // Errors found here are not printed, and the press frame then keeps its default of 30.
            // When the timeline has several "down" events, the last one counts.
            std::vector<LoadError> errors;
            nlohmann::json timeline;
            if (ReadJsonFile(solution.string(), timeline, errors))
                for (auto& e : timeline["events"])
                    if (e.value("type", "") == "down") press = e.value("frame", press);
        }
        std::string base = (fs::path(outDir) / ("level-" + std::string(name))).string();
        // A press at frame 40 gives pictures at frames 41 and 54; -1 asks for the last frame of
        // the run.
        o.screenshots = {{press + 1, base + "-aiming.png"}, {press + 14, base + "-flight.png"}, {-1, base + "-summary.png"}};
        HeadlessResult r = RunHeadless(o);
        // The run's own code is passed on, and the remaining levels are not played.
        if (r.exitCode != 0) return r.exitCode;
        std::printf("level %d:\n", level);
        for (auto& e : r.trace["events"]) {
            // Event types not named below are skipped, as are info messages and preference
            // operations other than "set".
            std::string type = e["type"];
            if (type == "sceneLoaded")
                std::printf("  frame %4d  scene %d \"%s\" loaded\n", e["frame"].get<int>(), e["index"].get<int>(),
                            e["name"].get<std::string>().c_str());
            else if (type == "analytics")
                std::printf("  frame %4d  analytics %s %s\n", e["frame"].get<int>(), e["name"].get<std::string>().c_str(),
                            e["params"].dump().c_str());
            else if (type == "prefs" && e["op"] == "set")
                std::printf("  frame %4d  progress %s = %d\n", e["frame"].get<int>(), e["key"].get<std::string>().c_str(),
                            e["value"].get<int>());
            else if (type == "log" && e["level"] != "info")
                std::printf("  frame %4d  %s: %s\n", e["frame"].get<int>(), e["level"].get<std::string>().c_str(),
                            e["message"].get<std::string>().c_str());
        }
        std::printf("  screenshots: %s-{aiming,flight,summary}.png\n", base.c_str());
        ++played;
    }
    // Finding no solutions is reported but still ends with 0.
    if (played == 0) std::printf("glint demo: no level solutions found under %s/solutions\n", assets.c_str());
    return 0;
}

}  // namespace glint
