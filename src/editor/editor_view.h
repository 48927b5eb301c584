#pragma once
// What the level editor shows over the live scene and the panels beside it: the selection's
// outline and rotate handle, the selected components' gizmos, the solver's winning directions,
// and the Dear ImGui panels (hierarchy, inspector, templates, tools). It only draws the
// EditorScene and calls its operations; the app owns the window, Play and Solve.
#include <functional>
#include <string>
#include <vector>

#include "editor/editor_scene.h"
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
    Doc solvedDoc;  // the level as it was solved
    // The solver's lines belong to the level as it was solved: after any edit they are stale
    // (drawn grey) until it is solved again.
    bool SolveStale() const { return !solveDirections.empty() && scene_.model().doc() != solvedDoc; }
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
    std::string placing;
    // The problems panel: the loader's problems and the game's own rules for a level (a launcher,
    // a goal), which the app supplies; refreshed when the level changes.
    std::function<std::vector<EditorScene::Problem>()> gameRules;
    const std::vector<EditorScene::Problem>& problems();        // a template picked in the palette, placed by the next click in the scene
    bool closeAllowed = false;  // answered: the window may close

private:
    std::vector<EditorScene::Problem> problems_;
    Doc problemsOf_;  // the level they were found in
    bool problemsFresh_ = false;
    Vec2 ToWorld(float x, float y) const;
    Vec2 ToPixels(Vec2 world) const;
    bool HandleHit(float x, float y) const;
    void Report(bool ok, const std::string& error, const std::string& done);
    void DrawTree();
    void DrawTreeNode(int node, const std::vector<std::vector<int>>& children);
    void DrawInspector();
    void DrawComponent(int node, Component* c, int occurrence, const Doc& data);
    void DrawSetting(int node, Component* c, int occurrence, const SettingInfo& s, const Doc& value);
    void DrawPalette();
    void DrawTools();
    std::vector<std::string> EnumNames(const Component& c, const SettingInfo& s);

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
};

}  // namespace glint::editor
