#pragma once
// `glint edit`: the level editor. Opens a level in edit mode (lights, cameras, renderers and
// colliders run; nothing plays) with the editor's panels and handles; Play (F5) tries the edited
// level in the same window, Solve draws the launch directions that complete it. Headless, it
// renders one frame (panels and markers included) to a PNG.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "editor/editor_view.h"
#include "editor/level_list.h"

struct SDL_Renderer;
union SDL_Event;
struct ImGuiContext;

namespace glint {

struct EditOptions {
    std::string assets = "assets";
    int scene = 1;
    std::string screenshot;  // headless: the PNG to write
    std::string select;      // id of the object to select at the start
    std::string dataDir;     // preferences folder for play-tests; empty: a store in memory
    std::string program;     // the glint program Solve runs `solve` with; empty: this one
};

int RunEdit(const EditOptions& options);

class Session;
class SdlInputSource;
// The editor over one session: what the window and the headless screenshot both run. It owns
// the project's level list and switches the edited level (Open, New, Save As).
class EditorApp : public editor::LevelHost {
public:
    // `window`: the app's renderer for a window; null renders offscreen.
    EditorApp(const EditOptions& options, SDL_Renderer* window);
    ~EditorApp() override;
    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }

    // One frame: the panels, the pointer over the scene (if given), the scene steps and draws,
    // then the markers; the panels go on top (window pixels `width` x `height`).
    void Frame(float dt, float width, float height, editor::PointerState* pointer = nullptr);
    void Play();
    void Stop();
    void Solve();       // starts the solver on the edited level (in the background)
    bool PollSolve();   // true when a running solve has finished
    void Feed(const SDL_Event& e);  // window input while playing

    // The level list (editor::LevelHost): each false with `error`, nothing changed.
    const editor::LevelList& levels() const override { return levels_; }
    int level() const override { return level_; }
    bool OpenLevel(int index, std::string& error) override;
    bool NewLevel(int from, std::string& error) override;
    bool SaveAs(const std::string& relativePath, std::string& error) override;
    bool AddLevel(const std::string& relativePath, std::string& error) override;
    bool MoveLevel(int from, int to, std::string& error) override;
    bool RemoveLevel(int index, std::string& error) override;

    Session& session() { return *session_; }
    editor::EditorScene& scene() { return *scene_; }
    editor::EditorView& view() { return *view_; }

private:
    struct SolveJob;
    // The design rules a solve report finds broken, each with the object it is about.
    std::vector<editor::EditorScene::Problem> SolveProblems(const nlohmann::json& report) const;
    bool Switched(std::string& error);  // the level list changed: the runtime's scenes and our place follow
    bool Opened();                      // a level opened: the view starts over on it
    EditOptions options_;
    editor::LevelList levels_;
    int level_ = 1;
    SDL_Renderer* renderer_ = nullptr;
    bool window_ = false;
    bool ok_ = false;
    std::string error_;
    std::unique_ptr<Session> session_;
    std::unique_ptr<editor::EditorScene> scene_;
    std::unique_ptr<editor::EditorView> view_;
    std::unique_ptr<SolveJob> solve_;
    std::function<bool(int, std::string&)> playBuilder_;  // the file builder while playing
    std::shared_ptr<SdlInputSource> input_;
    ImGuiContext* imgui_ = nullptr;
    static constexpr float kAutosaveSeconds = 5;
    float autosaveClock_ = 0;
};

}  // namespace glint
