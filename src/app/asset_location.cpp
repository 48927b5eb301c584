#include "app/asset_location.h"

#include <SDL.h>

#include <filesystem>

namespace glint {
namespace fs = std::filesystem;

namespace {
fs::path ProgramFolder() {
    char* base = SDL_GetBasePath();  // needs no SDL_Init; none when the platform cannot tell
    if (!base) return {};
    fs::path p(base);
    SDL_free(base);
    if (!p.has_filename()) p = p.parent_path();  // "…/app/" names the same folder as "…/app"
    return p;
}
}  // namespace

std::optional<std::string> FindAssets(std::vector<std::string>* tried) {
    std::vector<fs::path> candidates{fs::path("assets")};
    if (fs::path exe = ProgramFolder(); !exe.empty()) {
        // build/src/app/glint sits three folders below the checkout; stop at the root.
        fs::path dir = exe.lexically_normal();
        for (int up = 0; up < 5 && !dir.empty(); ++up) {
            candidates.push_back(dir / "assets");
            if (dir == dir.parent_path()) break;
            dir = dir.parent_path();
        }
        candidates.push_back(exe / ".." / "share" / "glint" / "assets");
    }
#ifdef GLINT_INSTALLED_ASSETS
    candidates.push_back(fs::path(GLINT_INSTALLED_ASSETS));
#endif
    for (auto& c : candidates) {
        fs::path dir = c.lexically_normal();
        if (dir.empty()) continue;
        if (tried) tried->push_back(dir.string());
        std::error_code ec;
        if (fs::is_regular_file(dir / "project.json", ec)) return dir.string();
    }
    return std::nullopt;
}

}  // namespace glint
