#pragma once
// Level data: assets/project.json (scene list, layers, sorting layers, tags, physics) and the
// JSON scene and template files it names. Loading goes through the component registry only and
// is strict: every problem is reported with its file, JSON path and what was expected, and a
// scene with any problem is not started. docs/level-format.md describes the format.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/scene/runtime.h"

namespace glint {
namespace data {
struct TemplateForm;
}

// One problem of level data, where it is.
struct LoadError {
    std::string file;  // the file as the loader opened it
    std::string path;  // JSON pointer inside the file ("" for the whole file)
    std::string message;
    std::string ToString() const;  // "file: path: message" (the path left out when empty)
};

// Reads a project file into `out`; false (with errors) when anything is wrong.
bool LoadProjectFile(const std::string& file, ProjectSettings& out, std::vector<LoadError>& errors);

// Per-runtime level data: the project folder, parsed template files and template originals.
class LevelData : public RuntimeSystem {
public:
    explicit LevelData(Runtime& rt, std::string projectRoot);  // reads nothing yet: files are read on first use

    const std::string& root() const { return root_; }  // the project folder
    Runtime& runtime() { return rt_; }  // the runtime it builds into

    // Builds the objects of a scene file (inside the runtime's open batch, or its own).
    bool BuildSceneFile(const std::string& relativePath, std::vector<LoadError>& errors);
    bool BuildSceneJson(const nlohmann::json& scene, const std::string& fileLabel, std::vector<LoadError>& errors);  // the same from parsed JSON; `fileLabel` names it in errors
    // The original of a template, built once and kept out of the scene; nullptr on error.
    GameObject* TemplateOriginal(const std::string& name, std::vector<LoadError>& errors);
    // A live copy of a template at a placement; nullptr (and the errors logged) on failure.
    GameObject* InstantiateTemplate(const std::string& name, Vec3 position, Quat rotation, Transform* parent = nullptr);
    // Parsed template file (cached).
    const nlohmann::json* TemplateJson(const std::string& name, std::vector<LoadError>& errors);
    // templates/<name>.json under the root; ResolveTemplate also checks the name stays inside.
    std::string TemplateFile(const std::string& name) const;
    bool ResolveTemplate(const std::string& name, std::string& file, std::string& problem) const;
    // Objects one instance of the template builds, templates inside it included (capped just
    // past limits::kMaxObjects).
    size_t ExpandedObjectCount(const std::string& name);
    // The checked, compact form of a template TemplateJson has parsed (made at its first use).
    const data::TemplateForm* Form(const std::string& name);
    // Instances are built from compact forms (the default) or, off, by reading each template's
    // JSON for every instance: the reference the tests compare the forms with.
    void SetTemplateForms(bool on) { templateForms_ = on; }
    bool templateForms() const { return templateForms_; }  // whether instances are built from compact forms
    // CheckRelativePath for asset names, remembering the names that passed.
    bool CheckAssetName(const std::string& name, std::string& error);

private:
    bool ResolveTemplateUncached(const std::string& name, std::string& file, std::string& problem) const;

    Runtime& rt_;
    std::string root_;
    std::map<std::string, nlohmann::json> templateFiles_;
    std::map<std::string, std::shared_ptr<const data::TemplateForm>> forms_;
    bool templateForms_ = true;
    std::unordered_set<std::string> assetNamesOk_;
    std::map<std::string, Ref<GameObject>> originals_;
    std::map<std::string, size_t> expandedCounts_;
    mutable std::map<std::string, std::pair<std::string, std::string>> resolvedTemplates_;  // file, problem
    std::vector<std::string> building_;  // template originals under construction (cycle guard)
};

// Loads the project into the runtime, installs LevelData and makes scene loads build from
// the project's scene files. False (errors logged) when the project file is unusable.
LevelData* InstallLevelData(Runtime& rt, const std::string& projectRoot);

// Parses a JSON file; on failure adds an error with line and column. Only regular files within
// the size and nesting limits (platform/scene/limits.h) are read.
bool ReadJsonFile(const std::string& file, nlohmann::json& out, std::vector<LoadError>& errors);
// The same, keeping the file's key order (for tools that write the file back).
bool ReadJsonFile(const std::string& file, nlohmann::ordered_json& out, std::vector<LoadError>& errors);
// A path from level data, relative to the project folder: no absolute paths, no "..", nothing
// that a symlink leads out of the folder. `resolved` is root/relative.
bool ResolveProjectPath(const std::string& root, const std::string& relative, std::string& resolved, std::string& error);
// The same rules without touching the file system: not empty or absolute, no "..", bounded length.
bool CheckRelativePath(const std::string& relative, std::string& error);

// Loads every scene and template of a project in a scratch runtime; returns every problem.
// `templateForms` as LevelData::SetTemplateForms.
std::vector<LoadError> ValidateProject(const std::string& projectRoot, bool templateForms = true);

}  // namespace glint
