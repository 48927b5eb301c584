#pragma once
// What the level editor shows over the live scene and the panels beside it: the selection's
// outline and rotate handle, the selected components' gizmos, the solver's winning directions,
// and the Dear ImGui panels (hierarchy, inspector, templates, tools). It only draws the
// EditorScene and calls its operations; the app owns the window, Play and Solve.
#include <functional>
#include <string>
#include <vector>

#include "editor/editor_scene.h"
#include "editor/level_list.h"
#include "platform/render/gizmos.h"

struct SDL_Renderer;

namespace glint {
class Camera;
struct SettingInfo;
}

namespace glint::editor {

// The pointer over the scene, in game pixels from the top-left (the window's letterbox undone).
struct PointerState {
    float x = 0, y = 0;
    bool left = false, right = false;  // held
    bool pressed = false, released = false;  // the left button, since the last frame (a quick click is both)
    float wheel = 0;
    bool overPanels = false;           // the panels take it
};

// What the level list's panel asks of the app that owns the session: the list, the level being
// edited, and switching between levels (each false with `error`, nothing changed).
class LevelHost {
public:
    virtual ~LevelHost() = default;
    virtual const LevelList& levels() const = 0;
    virtual int level() const = 0;  // the edited level's place in the list
    virtual bool OpenLevel(int index, std::string& error) = 0;
    // A new level at the end of the list: a copy of level `from`, or (from -1) the empty level
    // with a camera, the game area, a launcher, a goal, walls, a light and the menu.
    virtual bool NewLevel(int from, std::string& error) = 0;
    // The edited level written to a new file, added at the end of the list and edited from then on.
    virtual bool SaveAs(const std::string& relativePath, std::string& error) = 0;
    virtual bool AddLevel(const std::string& relativePath, std::string& error) = 0;
    virtual bool MoveLevel(int from, int to, std::string& error) = 0;
    virtual bool RemoveLevel(int index, std::string& error) = 0;
};

// A winning shot as the solver reports it (world units): the set-up gestures it needs first
// (taps, drags, holds: the finger's points) and the legs of its flight.
struct SolvePath {
    float deg = 90;
    int moves = 0;
    struct Gesture {
        std::string kind;  // "tap", "drag" or "hold"
        std::vector<Vec2> points;
    };
    std::vector<Gesture> setup;
    std::vector<std::pair<Vec2, Vec2>> legs;
};
// The solver report's "winPaths"; entries that are not paths are skipped.
std::vector<SolvePath> SolvePathsFrom(const nlohmann::json& winPaths);

class EditorView {
public:
    explicit EditorView(EditorScene& scene);

    // Scene input: click selects, drag moves, the handle rotates, right drag pans, wheel zooms.
    void HandlePointer(const PointerState& p);
    // Keeps the author's pan and zoom on the scene camera across rebuilds.
    void ApplyView();
    // Draws the selection, gizmos and solver lines with `r` in game pixels (y down).
    void DrawMarkers(SDL_Renderer* r);
    // Keyboard shortcuts (SDL scancodes): F5 play/stop, Ctrl+Z/Y undo/redo, Ctrl+S, Ctrl+D, Delete.
    void Key(int scancode, bool ctrl, bool shift, bool typing);
    // The panels; between ImGui::NewFrame and ImGui::Render. `width`, `height` in window pixels.
    void DrawPanels(float width, float height);

    bool playing = false;
    bool devView = true;  // while playing: the components' debug lines
    std::function<void()> onPlay, onStop, onSolve;
    // Winning launch directions in degrees, from `solveOrigin`; drawn as lines.
    std::vector<float> solveDirections;
    Vec2 solveOrigin{};
    // Each winning shot's path and set-up; drawn in the scene view (all, or only `shownPath`).
    std::vector<SolvePath> solvePaths;
    int shownPath = -1;
    // The design rules the last Solve found broken (a reward no win collects, a default shot
    // that wins), listed with the problems; set through SetSolveProblems.
    const std::vector<EditorScene::Problem>& solveProblems() const { return solveProblems_; }
    void SetSolveProblems(std::vector<EditorScene::Problem> found);
    Doc solvedDoc;  // the level as it was solved
    // What Solve found belongs to the level as it was solved: after any edit it is stale
    // (drawn grey, listed as from before the edits) until it is solved again.
    bool HasSolve() const { return !solveDirections.empty() || !solvePaths.empty() || !solveProblems_.empty(); }
    bool SolveStale() const { return HasSolve() && scene_.model().doc() != solvedDoc; }
    void ClearSolve();
    bool solving = false;
    std::string status;  // last message: an error or what was done
    std::vector<GizmoLine> lastGizmos;  // what the last DrawMarkers drew, for tests

    // Closing over unsaved edits asks first: save and close, close without saving, or stay.
    enum class CloseChoice { Save, Discard, Cancel };
    // True when the editor may close now; with unsaved edits it puts the question up instead.
    bool RequestClose();
    void AnswerClose(CloseChoice choice);
    bool closePrompt = false;   // the question is up
    // An autosave from a session that ended without saving is offered back when the level opens.
    bool autosavePrompt = false;
    void AnswerAutosave(bool restore);
    std::string placing;  // a template picked in the palette, placed by the next click in the scene
    // The problems panel: the loader's problems, the game's own rules for a level (a launcher,
    // a goal), which the app supplies, and what the last Solve found; refreshed when the level changes.
    std::function<std::vector<EditorScene::Problem>()> gameRules;
    const std::vector<EditorScene::Problem>& problems();
    bool closeAllowed = false;  // answered: the window may close

    // Switching to another level (Open, New, Save As) over unsaved edits asks first, with the
    // close question's answers: save and switch, switch without saving, or stay.
    LevelHost* host = nullptr;
    void RequestSwitch(const std::string& what, std::function<bool(std::string&)> action);
    void AnswerSwitch(CloseChoice choice);
    bool switchPrompt = false;
    // Removing a level from the list asks first (naming the files that go with it).
    void RequestRemove(int index);
    void AnswerRemove(bool remove);
    int removePrompt = -1;  // the level asked about
    // The editor now shows another level: the selection, the solver's lines and prompts go.
    void LevelChanged();

private:
    std::vector<EditorScene::Problem> problems_, solveProblems_;
    Doc problemsOf_;  // the level they were found in
    bool problemsFresh_ = false;
    Vec2 ToWorld(float x, float y) const;
    Vec2 ToPixels(Vec2 world) const;
    bool HandleHit(float x, float y) const;
    void Report(bool ok, const std::string& error, const std::string& done);
    void DrawTree();
    void DrawTreeNode(int node, const std::vector<std::vector<int>>& children);
    void DrawInspector();
    bool DrawComponent(int node, Component* c, int occurrence, const Doc& data);  // false: the scene was rebuilt
    // After a value an instance's override sets: the mark, whose click takes the override back
    // (true then: the scene was rebuilt).
    bool OverrideMark(int node, const std::string& type, const std::string& key);
    void DrawSetting(int node, Component* c, int occurrence, const SettingInfo& s, const Doc& value);
    void DrawPalette();
    void DrawLevels();
    void DrawPrompts();
    void DrawTools();

    EditorScene& scene_;
    enum class Drag { None, Move, Rotate, Pan } drag_ = Drag::None;
    Vec2 grab_{};          // object origin minus pointer, world units
    float lastX_ = 0, lastY_ = 0;
    bool wasLeft_ = false, wasRight_ = false;
    Camera* viewCamera_ = nullptr;
    bool haveView_ = false;
    Vec3 viewPos_{};
    float viewSize_ = 5;
    float gridStep_ = 0.5f;
    bool snap_ = false;
    std::string paletteFilter_;
    int shownSelection_ = -2;  // the tree opens the way to a new selection once
    bool reveal_ = false;
    bool treeChanged_ = false;  // a reparent rebuilt the scene while the tree was drawn
    std::function<bool(std::string&)> pendingSwitch_;
    std::string switchWhat_;
    std::string saveAsPath_, addPath_;
    bool levelsOpen_ = false;
};

}  // namespace glint::editor
