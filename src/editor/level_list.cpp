/*
 * Keeps the scene list in memory beside the parsed project.json it came from, and changes it
 * together with the solution and hint files numbered by place. Adding, moving and removing share
 * one path: check the arguments, edit a copy of the list and a parallel vector saying where each
 * place came from, and hand both to Apply. Apply renames the files, replaces project.json and only
 * then updates the members, so a refused change leaves the list in memory as it was. Load has to
 * succeed first, because the root folder and the project document come from it.
 */
#include "editor/level_list.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/data/atomic_file.h"
#include "platform/data/canonical_json.h"
#include "platform/data/level_data.h"
#include "platform/scene/limits.h"

namespace glint::editor {
namespace fs = std::filesystem;
using Doc = nlohmann::ordered_json;

namespace {

// The number is padded to at least three digits: 7 in "hints" gives "hints/007.json", and 1000
// gives "hints/1000.json".
std::string Numbered(const char* folder, int index) {
    char name[48];
    std::snprintf(name, sizeof name, "%s/%03d.json", folder, index);
    return name;
}

// A level named by its place ("Level 7") keeps naming its place when it moves.
std::string Renumbered(const std::string& name, int from, int to) {
    // Only the exact old number matches: moved from 7 to 3, "Level 7" becomes "Level 3", while
    // "Level 7b" stays. A new level has `from` -1 and keeps the name it was given.
    return from >= 0 && name == "Level " + std::to_string(from) ? "Level " + std::to_string(to) : name;
}

// Per place, the place it comes from: every level where it was.
std::vector<int> Unmoved(size_t count) {
    std::vector<int> oldOf(count);
    for (size_t i = 0; i < count; ++i) oldOf[i] = static_cast<int>(i);
    return oldOf;
}

bool Exists(const fs::path& p) {
    std::error_code ec;
    // symlink_status does not follow links, so a link whose target is gone still counts as a file
    // in the way.
    return fs::exists(fs::symlink_status(p, ec));
}

}  // namespace

std::string LevelList::SolutionFile(int index) { return Numbered("solutions", index); }
std::string LevelList::HintFile(int index) { return Numbered("hints", index); }

bool LevelList::Load(const std::string& root, std::string& error) {
    std::string file = (fs::path(root) / "project.json").string();
    std::vector<LoadError> errors;
    Doc doc;
    // The file is read twice. The raw document keeps the keys beside "scenes", so that Apply can
    // write them back; LoadProjectFile gives the scenes as names and paths.
    if (!ReadJsonFile(file, doc, errors)) return error = errors.empty() ? file + ": cannot be read" : errors.front().ToString(), false;
    ProjectSettings settings;
    if (!LoadProjectFile(file, settings, errors))
        return error = errors.empty() ? file + ": cannot be read" : errors.front().ToString(), false;
    // Nothing is stored before both reads have succeeded, so a failed Load leaves the earlier list
    // in use.
    root_ = root;
    project_ = std::move(doc);
    levels_.clear();
    for (auto& s : settings.scenes) levels_.push_back({s.name, s.path});
    return true;
}

int LevelList::IndexOf(const std::string& relativePath) const {
    // The comparison is on text alone: "scenes/./001.json" equals "scenes/001.json", but links on
    // disk are not resolved.
    fs::path want = fs::path(relativePath).lexically_normal();
    for (size_t i = 0; i < levels_.size(); ++i)
        if (fs::path(levels_[i].path).lexically_normal() == want) return static_cast<int>(i);
    return -1;
}

std::string LevelList::FreshScenePath(int index) const {
    // A number is passed over when its file exists or when the list names it, even if that file is
    // absent. From 4, with 004 on disk and 005 only listed, the result is scenes/006.json.
    for (int i = std::max(1, index);; ++i) {
        std::string p = Numbered("scenes", i);
        if (!Exists(fs::path(root_) / p) && IndexOf(p) < 0) return p;
    }
}

std::vector<std::string> LevelList::RemovalDeletes(int index) const {
    std::vector<std::string> out;
    for (const std::string& f : {SolutionFile(index), HintFile(index)})
        if (Exists(fs::path(root_) / f)) out.push_back(f);
    return out;
}

bool LevelList::CheckPlace(int index, bool end, std::string& error) const {
    // `end` also allows the place just past the last, for inserting. With 5 scenes, places 1 to 4
    // name a level and 5 is accepted only with `end`.
    if (index < 1 || index > count() - (end ? 0 : 1))
        return error = "no level " + std::to_string(index) + " (levels are 1 to " + std::to_string(count() - 1) + "; scene 0 is the start menu)",
               false;
    return true;
}

bool LevelList::Add(const std::string& name, const std::string& path, int at, std::string& error) {
    if (!CheckPlace(at, true, error)) return false;
    std::string resolved;
    // Only the check matters here: the list stores `path` as given, and `resolved` is not used
    // again.
    if (!ResolveProjectPath(root_, path, resolved, error)) return error = "level file " + error, false;
    if (count() >= static_cast<int>(limits::kMaxScenes))
        return error = "the list has " + std::to_string(count()) + " scenes, as many as a project may list", false;
    if (name.empty()) return error = "a level needs a name", false;
    if (IndexOf(path) >= 0) return error = path + " is already level " + std::to_string(IndexOf(path)), false;
    if (!fs::is_regular_file(fs::path(root_) / path)) return error = path + ": no such level file in the project", false;
    std::vector<Level> levels = levels_;
    std::vector<int> oldOf = Unmoved(levels_.size());
    levels.insert(levels.begin() + at, Level{name, path});
    // The -1 says no old files belong here. Adding at 2 to three scenes gives {0, 1, -1, 2}, so
    // the files of old level 2 go to number 3.
    oldOf.insert(oldOf.begin() + at, -1);
    return Apply(levels, oldOf, error);
}

bool LevelList::Move(int from, int to, std::string& error) {
    if (!CheckPlace(from, false, error) || !CheckPlace(to, false, error)) return false;
    if (from == to) return true;
    std::vector<Level> levels = levels_;
    std::vector<int> oldOf = Unmoved(levels_.size());
    Level moved = levels[static_cast<size_t>(from)];
    levels.erase(levels.begin() + from);
    // `to` is the place in the finished list, so the level is erased first. Moving 1 to 3 in {0,
    // 1, 2, 3} gives {0, 2, 3, 1}.
    levels.insert(levels.begin() + to, moved);
    oldOf.erase(oldOf.begin() + from);
    oldOf.insert(oldOf.begin() + to, from);
    return Apply(levels, oldOf, error);
}

bool LevelList::Remove(int index, std::string& error) {
    if (!CheckPlace(index, false, error)) return false;
    std::vector<Level> levels = levels_;
    std::vector<int> oldOf = Unmoved(levels_.size());
    levels.erase(levels.begin() + index);
    // The removed place now appears nowhere in `oldOf`, which Apply takes as the order to delete
    // its files.
    oldOf.erase(oldOf.begin() + index);
    return Apply(levels, oldOf, error);
}

bool LevelList::Apply(const std::vector<Level>& levels, const std::vector<int>& oldOf, std::string& error) {
    const fs::path root(root_);
    // The inverse of `oldOf`: {0, 2, 3, 1} becomes {0, 3, 1, 2}. A place left at -1 has lost its
    // level.
    std::vector<int> newOf(levels_.size(), -1);
    for (size_t j = 0; j < oldOf.size(); ++j)
        if (oldOf[j] >= 0) newOf[static_cast<size_t>(oldOf[j])] = static_cast<int>(j);

    // The numbered files that change place: each goes aside first, then to its new number.
    struct Step {
        fs::path from, aside, to;  // `to` empty: the file is deleted with its level
        bool asideDone = false, placed = false;
    };
    std::vector<Step> steps;
    // The process id keeps two running editors from choosing the same temporary name.
    const std::string tag = ".moving-" + std::to_string(getpid());
    for (int i = 0; i < static_cast<int>(levels_.size()); ++i) {
        if (newOf[static_cast<size_t>(i)] == i) continue;
        for (auto file : {&LevelList::SolutionFile, &LevelList::HintFile}) {
            fs::path from = root / file(i);
            if (!Exists(from)) continue;
            int j = newOf[static_cast<size_t>(i)];
            steps.push_back({from, from.string() + tag, j < 0 ? fs::path() : root / file(j)});
        }
    }
    // Back in two passes, as they came: one file's old number is often another's new one.
    auto undo = [&] {
        std::error_code ec;
        for (auto it = steps.rbegin(); it != steps.rend(); ++it)
            if (it->placed) fs::rename(it->to, it->aside, ec);
        for (auto it = steps.rbegin(); it != steps.rend(); ++it)
            if (it->asideDone) fs::rename(it->aside, it->from, ec);
    };
    std::error_code ec;
    for (Step& s : steps) {
        if (Exists(s.aside)) return undo(), error = "cannot move " + s.from.string() + ": " + s.aside.string() + " is in the way", false;
        fs::rename(s.from, s.aside, ec);
        if (ec) return undo(), error = "cannot move " + s.from.string() + ": " + ec.message(), false;
        // Set only after the rename worked, so undo touches just the files that really moved.
        s.asideDone = true;
    }
    for (Step& s : steps) {
        // Files to be deleted wait under their temporary names until project.json is written, so
        // undo can still bring them back.
        if (s.to.empty()) continue;
        // A file already at the new number belongs to no level that moves: never overwritten.
        if (Exists(s.to)) return undo(), error = "cannot renumber " + s.from.string() + ": " + s.to.string() + " is in the way", false;
        fs::rename(s.aside, s.to, ec);
        if (ec) return undo(), error = "cannot renumber " + s.from.string() + ": " + ec.message(), false;
        s.placed = true;
    }

    Doc project = project_;
    Doc scenes = Doc::array();
    std::vector<Level> named = levels;
    for (size_t j = 0; j < named.size(); ++j) {
        named[j].name = Renumbered(named[j].name, oldOf[j], static_cast<int>(j));
        scenes.push_back(Doc{{"name", named[j].name}, {"path", named[j].path}});
    }
    project["scenes"] = scenes;
    std::string why;
    // The last step that can be undone. Once project.json is replaced, the new list holds, and
    // only deletions and the members remain.
    if (!data::ReplaceFile((root / "project.json").string(), data::CanonicalText(project), why))
        return undo(), error = "the level list is not changed: " + why, false;
    for (Step& s : steps)
        if (s.to.empty()) fs::remove(s.aside, ec);
    project_ = std::move(project);
    levels_ = std::move(named);
    return true;
}

}  // namespace glint::editor
