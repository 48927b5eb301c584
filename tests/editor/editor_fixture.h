#pragma once
// A copy of the shipped project's settings and templates in a temporary folder, a session in
// edit mode over it and the editor's live scene, so edits can be saved without touching assets/.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/editor.h"
#include "app/session.h"
#include "editor/editor_scene.h"
#include "platform/data/level_data.h"
#include "support/temp_project.h"

namespace glint::test {

inline std::string ReadText(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

class EditorFixture : public ::testing::Test {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        fs::path assets = GLINT_ASSETS_DIR;
        fs::copy_file(assets / "project.json", fs::path(project.root()) / "project.json");
        fs::copy(assets / "templates", fs::path(project.root()) / "templates", fs::copy_options::recursive);
        fs::copy(assets / "scenes", fs::path(project.root()) / "scenes", fs::copy_options::recursive);
    }

    // Opens a scene of the copied project in a fresh edit-mode session.
    editor::EditorScene& Open(const std::string& relative) {
        scene.reset();
        SessionOptions so;
        so.assets = project.root();
        so.editMode = true;
        session = std::make_unique<Session>(so);
        scene = std::make_unique<editor::EditorScene>(session->runtime(), *session->platform().data);
        std::string error;
        EXPECT_TRUE(scene->Open(relative, error)) << error;
        session->Frame();
        return *scene;
    }

    // The whole editor app's options over the copied project: a level, and what to select.
    EditOptions EditorOptions(const std::string& select = "", int scene = 1) const {
        EditOptions o;
        o.assets = project.root();
        o.scene = scene;
        o.select = select;
        return o;
    }

    std::string Path(const std::string& relative) const { return (std::filesystem::path(project.root()) / relative).string(); }

    int Node(const std::string& id) const {
        int n = scene->FindNode(id);
        EXPECT_GE(n, 0) << "no node " << id;
        return n;
    }

    TempProject project;
    std::unique_ptr<Session> session;
    std::unique_ptr<editor::EditorScene> scene;
};

}  // namespace glint::test
