#pragma once
// A throw-away project folder for tests that go through the level loader:
//
//   TempProject project;
//   project.WriteScenes({R"({"objects": [...]})", R"({"objects": []})"});
//   InstallLevelData(rt, project.root());
//
// Scene i is written to scenes/<i>.json and listed i-th in project.json. Removed on destruction.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace glint::test {

class TempProject {
public:
    TempProject() {
        std::string pattern = (std::filesystem::temp_directory_path() / "glint-project-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary project folder");
        root_ = pattern;
        std::filesystem::create_directories(root_ / "scenes");
        std::filesystem::create_directories(root_ / "templates");
    }
    ~TempProject() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    TempProject(const TempProject&) = delete;
    TempProject& operator=(const TempProject&) = delete;

    std::string root() const { return root_.string(); }

    // Any file under the project (parent folders are created).
    void Write(const std::string& relativePath, const std::string& text) const {
        auto path = root_ / relativePath;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    }

    // One JSON text per scene, in scene-list order; `projectExtra` is spliced into project.json
    // after the scene list (e.g. R"("tags": ["Player"])").
    void WriteScenes(const std::vector<std::string>& scenes, const std::string& projectExtra = "") const {
        std::string list;
        for (size_t i = 0; i < scenes.size(); ++i) {
            std::string path = "scenes/" + std::to_string(i) + ".json";
            Write(path, scenes[i]);
            if (i) list += ", ";
            list += R"({"name": "Scene )" + std::to_string(i) + R"(", "path": ")" + path + "\"}";
        }
        std::string project = "{\"scenes\": [" + list + "]";
        if (!projectExtra.empty()) project += ", " + projectExtra;
        Write("project.json", project + "}");
    }

    void WriteTemplate(const std::string& name, const std::string& text) const {
        Write("templates/" + name + ".json", text);
    }

private:
    std::filesystem::path root_;
};

}  // namespace glint::test
