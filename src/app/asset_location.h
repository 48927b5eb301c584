#pragma once
// Where the game's project folder is when `--assets` is not given, so `glint` runs from any
// working folder: a checkout's assets/ under the working folder, then beside the program and up
// from it (a build tree), then the installed copy (share/glint/assets).
#include <optional>
#include <string>
#include <vector>

namespace glint {

// The first candidate holding a project.json, or none; `tried` receives every place looked at.
std::optional<std::string> FindAssets(std::vector<std::string>* tried = nullptr);

}  // namespace glint
