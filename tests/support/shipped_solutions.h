#pragma once
// The levels of the shipped project that carry a solution (assets/solutions/NNN.json), in order:
// what the tests that replay every solution walk over.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace glint::test {

inline std::vector<int> SolvedLevels(const std::string& assets = GLINT_ASSETS_DIR) {
    std::vector<int> levels;
    for (auto& e : std::filesystem::directory_iterator(std::filesystem::path(assets) / "solutions"))
        if (e.path().extension() == ".json") levels.push_back(std::stoi(e.path().stem().string()));
    std::sort(levels.begin(), levels.end());
    return levels;
}

}  // namespace glint::test
