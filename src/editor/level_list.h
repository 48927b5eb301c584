#pragma once
// The project's level list (the "scenes" of project.json) as the editor manages it: levels
// added, moved and removed, each with the files numbered by its place in the list (its solution
// solutions/NNN.json and its hint hints/NNN.json) renumbered in step. Every change is all or
// nothing: the files move through temporary names, project.json is written last (atomically, in
// the canonical form), and a failure at any point puts every file back where it was.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace glint::editor {

class LevelList {
public:
    struct Level {
        std::string name, path;  // path: the scene file inside the project folder
    };

    // Reads root/project.json; false with `error`.
    bool Load(const std::string& root, std::string& error);
    const std::vector<Level>& levels() const { return levels_; }
    int count() const { return static_cast<int>(levels_.size()); }
    int IndexOf(const std::string& relativePath) const;  // -1: not listed

    // Scene 0 is the start menu: levels are added, moved and removed from place 1 on.
    bool Add(const std::string& name, const std::string& relativePath, int at, std::string& error);
    bool Move(int from, int to, std::string& error);
    // The level leaves the list with its solution and hint; its scene file stays in the folder.
    bool Remove(int index, std::string& error);
    // The files a removal deletes (what the question before it names).
    std::vector<std::string> RemovalDeletes(int index) const;

    // solutions/NNN.json, hints/NNN.json: the files that go with the level at `index`.
    static std::string SolutionFile(int index);
    static std::string HintFile(int index);
    // The first scenes/NNN.json not yet in the folder, from `index` on.
    std::string FreshScenePath(int index) const;

private:
    // Writes `levels` as the list, the numbered files following `oldOf` (per new place, the old
    // place it comes from; -1 for a new level); old places missing from `oldOf` lose their files.
    bool Apply(const std::vector<Level>& levels, const std::vector<int>& oldOf, std::string& error);
    bool CheckPlace(int index, bool end, std::string& error) const;

    std::string root_;
    nlohmann::ordered_json project_;
    std::vector<Level> levels_;
};

}  // namespace glint::editor
