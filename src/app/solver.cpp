#include "app/solver.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/runner.h"
#include "app/session.h"
#include "core/launcher_behavior.h"
#include "platform/data/level_data.h"

namespace glint {
namespace fs = std::filesystem;
using nlohmann::json;

int RunSolve(const SolveOptions& o) {
    json prefix = json::array();
    if (!o.prefix.empty()) {
        std::vector<LoadError> errors;
        json j;
        if (!ReadJsonFile(o.prefix, j, errors) || !j.contains("events")) {
            for (auto& e : errors) std::fprintf(stderr, "glint: %s\n", e.ToString().c_str());
            return 2;
        }
        prefix = j["events"];
    }
    // Where is the launcher? Load the level once to find out.
    Vec3 origin;
    {
        SessionOptions so;
        so.assets = o.assets;
        Session s(so);
        if (!s.Start(o.scene)) return 2;
        s.Frame();
        auto* launcher = s.runtime().FindFirst<LauncherBehavior>();
        if (!launcher) {
            std::fprintf(stderr, "glint: scene %d has no launcher\n", o.scene);
            return 2;
        }
        origin = launcher->transform()->position();
    }
    char key[32], file[32];
    std::snprintf(key, sizeof key, "LEVEL_%03d_COMPLETE", o.scene);
    std::snprintf(file, sizeof file, "%03d.json", o.scene);
    int found = 0;
    for (int step = 0; step < 16; ++step) {
        float deg = static_cast<float>(step) * 22.5f;
        float rad = deg * 3.14159265f / 180.0f;
        // Far enough to clear the minimum distance, near enough to stay clear of the HUD.
        float x = origin.x + 3.0f * std::cos(rad), y = origin.y + 3.0f * std::sin(rad);
        // Straight up or down: a finger exactly above the launcher leaves the aim alone, so
        // lean a hair to the side (the snapped angle is the same).
        if (std::fabs(x - origin.x) < 0.01f) x = origin.x + 0.01f;
        json events = prefix;
        events.push_back({{"frame", o.shotFrame}, {"type", "down"}, {"x", x}, {"y", y}, {"space", "world"}});
        events.push_back({{"frame", o.shotFrame + 2}, {"type", "up"}});
        json timeline = {{"events", events}};
        HeadlessOptions h;
        h.assets = o.assets;
        h.scene = o.scene;
        h.inputText = timeline.dump();
        h.frames = o.shotFrame + o.frames;
        HeadlessResult r = RunHeadless(h);
        bool won = r.exitCode == 0 && r.trace["prefs"].value(key, 0) == 1;
        int wonAt = -1;
        if (won)
            for (auto& e : r.trace["events"])
                if (e["type"] == "prefs" && e.value("key", "") == key) wonAt = e["frame"];
        std::printf("direction %6.1f deg: %s", deg, won ? "completes" : "misses");
        if (won) std::printf(" (goal at frame %d)", wonAt);
        std::printf("\n");
        if (won && found++ == 0 && o.write) {
            fs::path out = fs::path(o.assets) / "solutions" / file;
            fs::create_directories(out.parent_path());
            std::ofstream(out) << timeline.dump(2) << "\n";
            std::printf("  written to %s\n", out.string().c_str());
        }
    }
    std::printf("%d of 16 directions complete scene %d\n", found, o.scene);
    return found > 0 ? 0 : 1;
}

}  // namespace glint
