// Writes the benchmark scenes as a project folder: bench_levels [DIR], default assets/bench.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "bench/scenes.h"

// Builds the scene list once, then derives from it both the project file and one file per scene,
// so the two come from the same data. A failure to create the folders ends the run at once; a
// failed write is reported and only turns the exit code to 1.
int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    const fs::path root = argc > 1 ? argv[1] : "assets/bench";
    std::error_code ec;
    // Folders that already exist are no error, so a rerun overwrites files of the same name and
    // leaves others in place.
    fs::create_directories(root / "scenes", ec);
    if (ec) {
        std::fprintf(stderr, "bench_levels: cannot create %s: %s\n", (root / "scenes").c_str(), ec.message().c_str());
        return 1;
    }
    auto scenes = glint::bench::AllScenes();
    auto write = [](const fs::path& p, const nlohmann::json& j) {
        std::ofstream out(p);
        out << j.dump(1) << "\n";
        if (!out) std::fprintf(stderr, "bench_levels: cannot write %s\n", p.c_str());
        return static_cast<bool>(out);
    };
    // One object per line: the clutter scene has thousands.
    auto writeScene = [](const fs::path& p, const nlohmann::json& j) {
        std::ofstream out(p);
        out << "{\n \"name\": " << j["name"].dump() << ",\n \"objects\": [\n";
        const auto& objects = j["objects"];
        // JSON allows no trailing comma: of three objects, the first two lines end in one and the
        // third does not.
        for (size_t i = 0; i < objects.size(); ++i) out << "  " << objects[i].dump() << (i + 1 < objects.size() ? ",\n" : "\n");
        out << " ]\n}\n";
        if (!out) std::fprintf(stderr, "bench_levels: cannot write %s\n", p.c_str());
        return static_cast<bool>(out);
    };
    bool ok = write(root / "project.json", glint::bench::ProjectJson(scenes));
    // The write stands left of && so that an earlier failure does not skip the remaining scenes.
    for (const auto& s : scenes) ok = writeScene(root / "scenes" / s.file, glint::bench::SceneJson(s)) && ok;
    std::printf("bench_levels: %zu scenes in %s\n", scenes.size(), root.c_str());
    return ok ? 0 : 1;
}
