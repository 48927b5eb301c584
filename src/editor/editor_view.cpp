/*
 * Turns pointer, key and panel input into operations on the EditorScene, and draws the selection,
 * gizmos and solver shots over the view. HandlePointer keeps one drag mode from call to call and
 * opens and closes a model gesture around a move or a turn. DrawPanels lays out the ImGui windows,
 * and the outcome of an operation goes through Report into the status line. Questions about
 * closing, switching level and removing a level come in steps: a Request raises a flag,
 * DrawPrompts shows the popup while it is up, and an Answer lowers it and acts. Some edits rebuild
 * the scene, so the tree and the inspector break off for the frame once one may have done so.
 */
#include "editor/editor_view.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_stdlib.h>

#include <cmath>
#include <map>

#include "platform/physics/box_collider2d.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/edge_collider2d.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"
#include "platform/render/renderer.h"
#include "platform/render/screen.h"
#include "platform/scene/registry.h"
#include "platform/scene/runtime.h"
#include "platform/scene/transform.h"

namespace glint::editor {
using nlohmann::json;

namespace {

constexpr float kHandlePixels = 70;  // the rotate handle sits this far above the object
// Pixels as well. HandleHit allows 4 more, so a ring of 9 is grabbed within 13.
constexpr float kHandleRadius = 9;

const Color kOutline{1, 0.85f, 0.2f, 1};
const Color kHandle{0.3f, 0.8f, 1, 1};
const Color kSolve{0.3f, 1, 0.4f, 1};
const Color kSolveStale{0.55f, 0.58f, 0.62f, 0.7f};  // solved before the last edits
const Color kTap{1, 0.8f, 0.25f, 1};    // a set-up gesture of a winning shot
const ImVec4 kOverride{0.95f, 0.6f, 0.2f, 1};           // a value an instance's override sets

// Channels run from 0 to 1 and the cast cuts the fraction off: 0.85 becomes 216.
void SetColor(SDL_Renderer* r, Color c) {
    SDL_SetRenderDrawColor(r, static_cast<Uint8>(c.r * 255), static_cast<Uint8>(c.g * 255), static_cast<Uint8>(c.b * 255),
                           static_cast<Uint8>(c.a * 255));
}

}  // namespace

// Reads leniently: a malformed part is skipped and the rest kept. An entry without a "legs" array
// is dropped whole, while one whose legs are all bad stays as a path with none.
std::vector<SolvePath> SolvePathsFrom(const nlohmann::json& winPaths) {
    std::vector<SolvePath> out;
    if (!winPaths.is_array()) return out;
    // Accepts an array of exactly two numbers. On false the vector is left as it was, so the
    // result has to be tested before the vector is used.
    auto point = [](const nlohmann::json& p, Vec2& v) {
        if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number()) return false;
        v = {p[0].get<float>(), p[1].get<float>()};
        return true;
    };
    for (const auto& w : winPaths) {
        if (!w.is_object() || !w.contains("legs") || !w["legs"].is_array()) continue;
        SolvePath path;
        // A missing or mistyped "deg" or "moves" leaves the default SolvePath gives it.
        if (w.contains("deg") && w["deg"].is_number()) path.deg = w["deg"].get<float>();
        // Stricter than "deg": 2 is taken, but 2.0 is parsed as a floating-point number and passed
        // over.
        if (w.contains("moves") && w["moves"].is_number_integer()) path.moves = w["moves"].get<int>();
        for (const auto& leg : w["legs"]) {
            std::pair<Vec2, Vec2> l;
            // Both ends must be good: [[0,0],[1,2]] becomes a leg, [[0,0],[1]] is dropped by
            // itself.
            if (leg.is_array() && leg.size() == 2 && point(leg[0], l.first) && point(leg[1], l.second)) path.legs.push_back(l);
        }
        if (w.contains("setup") && w["setup"].is_array())
            for (const auto& g : w["setup"]) {
                if (!g.is_object() || !g.contains("points") || !g["points"].is_array()) continue;
                // A gesture that names no kind counts as a tap.
                SolvePath::Gesture gesture{g.value("kind", std::string("tap")), {}};
                for (const auto& p : g["points"])
                    if (Vec2 v; point(p, v)) gesture.points.push_back(v);
                // DrawMarkers takes the first and last point of a gesture without looking, so one
                // with no points must not get into the list.
                if (!gesture.points.empty()) path.setup.push_back(std::move(gesture));
            }
        out.push_back(std::move(path));
    }
    return out;
}

EditorView::EditorView(EditorScene& scene) : scene_(scene) {}

// The document has not changed here, so problems() would not notice the new findings by comparing;
// the flag makes it merge again.
void EditorView::SetSolveProblems(std::vector<EditorScene::Problem> found) {
    solveProblems_ = std::move(found);
    problemsFresh_ = false;
}

// Drops what the solver found, and sets shownPath to -1, which stands for all shots. solvedDoc is
// not touched; LevelChanged resets that itself.
void EditorView::ClearSolve() {
    solveDirections.clear();
    solvePaths.clear();
    shownPath = -1;
    SetSolveProblems({});
}

// Takes window pixels with y counted down from the top, while the camera counts up from the
// bottom: in a window 720 high, y 100 is passed on as 620. With no main camera the input comes
// back unchanged.
Vec2 EditorView::ToWorld(float x, float y) const {
    Camera* cam = Camera::main();
    if (!cam) return {x, y};
    Vec3 w = cam->ScreenToWorldPoint({x, static_cast<float>(Screen::height) - y, 0});
    return w.xy();
}

// The inverse of ToWorld, with the same flip of y and the same pass-through when there is no
// camera.
Vec2 EditorView::ToPixels(Vec2 world) const {
    Camera* cam = Camera::main();
    if (!cam) return world;
    Vec3 s = cam->WorldToScreenPoint({world.x, world.y, 0});
    return {s.x, static_cast<float>(Screen::height) - s.y};
}

// Works in pixels, so the handle is as easy to grab at every zoom. At 0 degrees it lies 70 pixels
// straight above the object's origin; at 90 degrees the sine is 1 and it lies 70 pixels to the
// left. False with nothing selected.
bool EditorView::HandleHit(float x, float y) const {
    GameObject* go = scene_.object(scene_.selected);
    if (!go) return false;
    Vec2 o = ToPixels(go->transform()->position().xy());
    float a = go->transform()->eulerAngles().z * 3.14159265f / 180.0f;
    Vec2 h{o.x - std::sin(a) * kHandlePixels, o.y - std::cos(a) * kHandlePixels};
    float dx = x - h.x, dy = y - h.y;
    // Squares are compared to spare the root: the limit is 13 pixels, or 169.
    return dx * dx + dy * dy <= (kHandleRadius + 4) * (kHandleRadius + 4);
}

// The error comes in by reference, so a caller may pass the operation and the string it fills in
// the same argument list: the operation has run by the time this body reads it. An empty `done`
// clears the status line on success.
void EditorView::Report(bool ok, const std::string& error, const std::string& done) { status = ok ? done : error; }

// A rebuild can bring a new main camera, placed where the level puts it. The author's pan and zoom
// are then put onto it, once per camera; until there has been a pan or a zoom, haveView_ is false
// and the camera stays where it is.
void EditorView::ApplyView() {
    Camera* cam = Camera::main();
    if (!cam) return;
    if (cam != viewCamera_) {
        viewCamera_ = cam;
        if (haveView_) {
            cam->transform()->setPosition(viewPos_);
            cam->orthographicSize = viewSize_;
        }
    }
}

// A press is tried in a fixed order: place the picked template, then grab the rotate handle, then
// select and start a move. The later branches carry on a drag that an earlier call began. Panels
// take precedence: a press over one starts nothing here.
void EditorView::HandlePointer(const PointerState& p) {
    if (playing) return;
    ApplyView();
    std::string error;
    // Either the flag or a change in the held state counts, so a press or release is noticed from
    // whichever shows it.
    bool pressed = p.pressed || (p.left && !wasLeft_), released = p.released || (!p.left && wasLeft_);
    bool rightPressed = p.right && !wasRight_;
    bool inView = p.x >= 0 && p.y >= 0 && p.x <= Screen::width && p.y <= Screen::height;
    if (pressed && !p.overPanels && inView && !placing.empty()) {
        // A template picked in the palette lands where the scene is clicked.
        int added = scene_.AddTemplate(placing, ToWorld(p.x, p.y), error);
        Report(added >= 0, error, "added " + placing);
        // Cleared on failure too: one pick in the palette is good for one click.
        placing.clear();
    } else if (pressed && !p.overPanels && inView) {
        // Tested before selecting, because the handle stands away from the object: SelectAt at
        // that point could pick another object or deselect.
        if (HandleHit(p.x, p.y)) {
            drag_ = Drag::Rotate;
            scene_.model().BeginGesture();
        } else if (scene_.SelectAt(ToWorld(p.x, p.y)) >= 0) {
            drag_ = Drag::Move;
            // The distance from the pointer to the origin is kept for the whole drag. An object at
            // (3, 2) grabbed at (3.5, 2) gives (-0.5, 0), so it does not jump to centre itself on
            // the pointer.
            grab_ = scene_.object(scene_.selected)->transform()->position().xy() - ToWorld(p.x, p.y);
            scene_.model().BeginGesture();
        }
    } else if (p.left && drag_ == Drag::Move && (p.x != lastX_ || p.y != lastY_)) {
        // Reached only when the pointer has moved since the last call, so a click that merely
        // selects writes no edit.
        Vec2 to = ToWorld(p.x, p.y) + grab_;
        Report(scene_.MoveTo(scene_.selected, to, error), error, "");
    } else if (p.left && drag_ == Drag::Rotate) {
        GameObject* go = scene_.object(scene_.selected);
        if (go) {
            Vec2 o = ToPixels(go->transform()->position().xy());
            // The inverse of the handle's placing in HandleHit. A pointer 70 pixels above the
            // origin gives atan2(0, 70), 0 degrees; one 70 pixels to the left gives atan2(70, 0),
            // 90 degrees.
            float deg = std::atan2(-(p.x - o.x), -(p.y - o.y)) * 180.0f / 3.14159265f;
            // The local angle: the parent's turn taken out.
            Transform* parent = go->transform()->parent();
            // A pointer at 90 degrees under a parent turned by 30 asks for 60.
            if (parent) deg -= parent->eulerAngles().z;
            Report(scene_.RotateTo(scene_.selected, deg, error), error, "");
        }
    }
    if (released && (drag_ == Drag::Move || drag_ == Drag::Rotate)) {
        // The release is not tested against the panels, so a drag let go over one still closes its
        // gesture.
        scene_.model().EndGesture();
        drag_ = Drag::None;
    }
    if (rightPressed && !p.overPanels) drag_ = Drag::Pan;
    Camera* cam = Camera::main();
    if (drag_ == Drag::Pan && cam) {
        if (!p.right) {
            drag_ = Drag::None;
        } else {
            // Both points go through the same camera, so the difference is the world distance the
            // pointer covered. The camera moves the other way by that much, which keeps the same
            // spot under the pointer.
            Vec2 d = ToWorld(p.x, p.y) - ToWorld(lastX_, lastY_);
            cam->transform()->setPosition(cam->transform()->position() - Vec3{d.x, d.y, 0});
        }
    }
    // Each wheel step scales the view by 0.9: a size of 5 becomes 4.5 with one step in and about
    // 5.56 with one step out, held between 0.5 and 100. The camera does not move, so the zoom is
    // about the middle of the view.
    if (p.wheel != 0 && !p.overPanels && cam) cam->orthographicSize = std::clamp(cam->orthographicSize * std::pow(0.9f, p.wheel), 0.5f, 100.0f);
    // The view is noted after a change so that ApplyView can give it to a later camera. This
    // camera is noted too, as it already shows that view.
    if (cam && (drag_ == Drag::Pan || p.wheel != 0)) {
        haveView_ = true;
        viewCamera_ = cam;
        viewPos_ = cam->transform()->position();
        viewSize_ = cam->orthographicSize;
    }
    // The next call needs these: the position for the pan distance and to tell whether a move drag
    // moved, the held buttons to see presses and releases.
    lastX_ = p.x;
    lastY_ = p.y;
    wasLeft_ = p.left;
    wasRight_ = p.right;
}

// Draws in three layers: the selection with its colliders and handle, then the collected gizmo
// lines, then, outside play, the solver's shots. World points pass through ToPixels first, so the
// handle, the rings and the line widths keep their pixel size when the view zooms.
void EditorView::DrawMarkers(SDL_Renderer* r) {
    // Some of the colours have an alpha below 1, which shows only with blending on.
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    auto line = [&](Vec2 a, Vec2 b) {
        Vec2 pa = ToPixels(a), pb = ToPixels(b);
        SDL_RenderDrawLineF(r, pa.x, pa.y, pb.x, pb.y);
    };
    GameObject* sel = playing ? nullptr : scene_.object(scene_.selected);
    if (sel) {
        // Switched on before the components are asked for their gizmos below, and off again
        // outside play once the lines have been taken.
        Gizmos::enabled = true;
        // The outline: everything the selected object and its parts draw or collide with.
        Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
        bool any = false;
        // The box starts inside out, so the first call sets all four sides. `any` tells an
        // untouched box from a real one.
        auto grow = [&](Vec2 a, Vec2 b) {
            lo = {std::min(lo.x, a.x), std::min(lo.y, a.y)};
            hi = {std::max(hi.x, b.x), std::max(hi.y, b.y)};
            any = true;
        };
        if (auto* rs = scene_.object(scene_.selected) ? sel->runtime().GetSystem<RenderSystem>() : nullptr)
            for (const DrawItem& it : rs->frameGeometry().items())
                if (it.renderer && !it.bounds.empty && it.renderer->gameObject()->transform()->IsChildOf(sel->transform()))
                    grow(it.bounds.min, it.bounds.max);
        std::vector<Vec2> outline;
        // Borrowed pointers, good for this call alone: the live objects own their components, and
        // a rebuild replaces them.
        std::vector<Component*> parts;
        for (size_t i = 0; i < scene_.nodes().size(); ++i)
            if (GameObject* o = scene_.object(static_cast<int>(i)); o && o->transform()->IsChildOf(sel->transform()))
                for (auto& c : o->components()) parts.push_back(c.get());
        SetColor(r, Color{0.4f, 0.9f, 1, 0.9f});
        for (Component* c : parts) {
            if (auto* col = dynamic_cast<Collider2D*>(c); col && col->isActiveAndEnabled()) {
                outline.clear();
                // A single point makes no line.
                if (col->GetOutlinePoints(outline) && outline.size() > 1) {
                    // The points are the collider's own (local); a box lists its corners row by row.
                    if (dynamic_cast<BoxCollider2D*>(col) && outline.size() == 4) std::swap(outline[2], outline[3]);
                    for (Vec2& q : outline) q = col->transform()->TransformPoint({q.x, q.y, 0}).xy();
                    // An edge collider is an open line: 4 points give 3 segments. The others
                    // close: 4 points give 4, the modulo leading the last one back to the first.
                    bool closed = !dynamic_cast<EdgeCollider2D*>(col);
                    for (size_t i = 0; i + (closed ? 0 : 1) < outline.size(); ++i) line(outline[i], outline[(i + 1) % outline.size()]);
                }
                // The bounds count even when the collider gave no outline to draw.
                Aabb2D b = col->bounds();
                grow(b.min, b.max);
            }
            if (auto* g = dynamic_cast<SelectedGizmos*>(c); g && c->gameObject()->activeInHierarchy()) g->DrawSelectedGizmos();
        }
        Vec2 o = sel->transform()->position().xy();
        // An object that draws nothing and collides with nothing still gets a box, half a unit
        // wide, about its origin.
        if (!any) grow(o - Vec2{0.25f, 0.25f}, o + Vec2{0.25f, 0.25f});
        SetColor(r, kOutline);
        for (int k = 0; k < 2; ++k) {  // two pixels wide, to read over bright lights
            // ToPixels turns y over, so `lo` lands at the bottom of the screen. Taking the smaller
            // corner and the absolute size gives SDL a rectangle with a positive width and height.
            Vec2 a = ToPixels(lo), b = ToPixels(hi);
            SDL_FRect box{std::min(a.x, b.x) - k, std::min(a.y, b.y) - k, std::fabs(b.x - a.x) + 2 * k, std::fabs(b.y - a.y) + 2 * k};
            SDL_RenderDrawRectF(r, &box);
        }
        // The rotate handle.
        Vec2 po = ToPixels(o);
        float ang = sel->transform()->eulerAngles().z * 3.14159265f / 180.0f;
        // The same formula as in HandleHit. The two have to change together, or the ring is drawn
        // where it cannot be grabbed.
        Vec2 h{po.x - std::sin(ang) * kHandlePixels, po.y - std::cos(ang) * kHandlePixels};
        SetColor(r, kHandle);
        SDL_RenderDrawLineF(r, po.x, po.y, h.x, h.y);
        // The circle is made of 24 chords, 15 degrees each.
        for (int i = 0; i < 24; ++i) {
            float t0 = 6.2831853f * i / 24, t1 = 6.2831853f * (i + 1) / 24;
            SDL_RenderDrawLineF(r, h.x + kHandleRadius * std::cos(t0), h.y + kHandleRadius * std::sin(t0),
                                h.x + kHandleRadius * std::cos(t1), h.y + kHandleRadius * std::sin(t1));
        }
    }
    // Gizmos: the selection's, and in a development view of play whatever the components drew.
    lastGizmos = Gizmos::Take();
    if (!playing) Gizmos::enabled = false;
    for (const GizmoLine& g : lastGizmos) {
        SetColor(r, g.color);
        line(g.a, g.b);
    }
    if (!playing) {
        // Each winning shot's flight and the set-up it needs: a ring where a tap goes, the
        // finger's way for a drag, two rings for a hold.
        const Color legs = SolveStale() ? kSolveStale : kSolve, marks = SolveStale() ? kSolveStale : kTap;
        // Three pixels wide, to read over the lights.
        auto thick = [&](Vec2 a, Vec2 b) {
            Vec2 pa = ToPixels(a), pb = ToPixels(b);
            for (Vec2 o : {Vec2{0, 0}, Vec2{1, 0}, Vec2{0, 1}, Vec2{-1, 0}, Vec2{0, -1}})
                SDL_RenderDrawLineF(r, pa.x + o.x, pa.y + o.y, pb.x + o.x, pb.y + o.y);
        };
        // Five circles a pixel apart read as one band: a radius of 34 covers 32 to 36.
        auto ring = [&](Vec2 c, float pixels) {
            Vec2 pc = ToPixels(c);
            for (float rad : {pixels - 2, pixels - 1, pixels, pixels + 1, pixels + 2}) {
                for (int i = 0; i < 24; ++i) {
                    float t0 = 6.2831853f * i / 24, t1 = 6.2831853f * (i + 1) / 24;
                    SDL_RenderDrawLineF(r, pc.x + rad * std::cos(t0), pc.y + rad * std::sin(t0), pc.x + rad * std::cos(t1),
                                        pc.y + rad * std::sin(t1));
                }
            }
        };
        for (size_t i = 0; i < solvePaths.size(); ++i) {
            // With -1 all paths are drawn, otherwise the chosen one alone; an index past the end
            // of the list draws none.
            if (shownPath >= 0 && static_cast<int>(i) != shownPath) continue;
            const SolvePath& path = solvePaths[i];
            SetColor(r, legs);
            for (auto& [a, b] : path.legs) thick(a, b);
            SetColor(r, marks);
            for (const auto& g : path.setup) {
                ring(g.points.front(), 34);
                if (g.kind == "hold") ring(g.points.front(), 42);
                // Starts at the second point, so a tap with one point draws its ring and no line.
                for (size_t k = 1; k < g.points.size(); ++k) thick(g.points[k - 1], g.points[k]);
                if (g.points.size() > 1) ring(g.points.back(), 8);
            }
        }
    }
    if (!playing && solvePaths.empty())
        for (float deg : solveDirections) {
            // Here the angle is counted from the x axis, not from straight up as for the handle: 0
            // degrees draws from the origin 4 units to the right. The three lines lie 0.02 units
            // apart across the direction; that is in world units, so they spread as the view zooms
            // in.
            float a = deg * 3.14159265f / 180.0f;
            SetColor(r, SolveStale() ? kSolveStale : kSolve);
            for (float off : {-0.02f, 0.0f, 0.02f})
                line(solveOrigin + Vec2{-std::sin(a) * off, std::cos(a) * off},
                     solveOrigin + Vec2{std::cos(a) * 4.0f - std::sin(a) * off, std::sin(a) * 4.0f + std::cos(a) * off});
        }
}

// --- panels ----------------------------------------------------------------------------------

void EditorView::Key(int key, bool ctrl, bool shift, bool typing) {
    std::string error;
    // Handled before the test below, so that F5 can also stop play and works while a text field
    // has the keyboard.
    if (key == SDL_SCANCODE_F5) {
        if (playing && onStop) onStop();
        else if (!playing && onPlay) onPlay();
        return;
    }
    // While text is being typed, Delete and the Ctrl keys belong to the text field and must not
    // reach the scene.
    if (playing || typing) return;
    if (ctrl && key == SDL_SCANCODE_Z) {
        if (shift) scene_.Redo();
        else scene_.Undo();
    }
    if (ctrl && key == SDL_SCANCODE_Y) scene_.Redo();
    if (ctrl && key == SDL_SCANCODE_S) Report(scene_.Save(error), error, "saved " + scene_.file());
    if (ctrl && key == SDL_SCANCODE_D) Report(scene_.Duplicate(scene_.selected, error) >= 0, error, "duplicated");
    if (key == SDL_SCANCODE_DELETE && scene_.selected >= 0) Report(scene_.Delete(scene_.selected, error), error, "deleted");
    // Escape undoes one thing at a time: the first press gives up a template waiting to be placed,
    // and the next one deselects.
    if (key == SDL_SCANCODE_ESCAPE) {
        if (!placing.empty()) placing.clear(), status.clear();
        else scene_.Deselect();
    }
}

// The toolbar asks for this list whenever it is drawn in edit mode, so the result is kept and
// worked out again only when the document differs from the one it was made for or the flag was
// lowered. The reference points into problems_, whose contents a later call may replace.
const std::vector<EditorScene::Problem>& EditorView::problems() {
    if (!problemsFresh_ || scene_.model().doc() != problemsOf_) {
        problems_ = scene_.Problems();
        if (gameRules)
            for (auto& p : gameRules()) problems_.push_back(p);
        // The solver's findings, marked when the level changed since.
        for (auto p : solveProblems_) {
            // The note goes onto the loop's own copy. solveProblems_ stays unmarked, so when Undo
            // brings the level back to solvedDoc the note goes away again.
            if (scene_.model().doc() != solvedDoc) p.message += " (found before the last edits: Solve again)";
            problems_.push_back(std::move(p));
        }
        problemsOf_ = scene_.model().doc();
        problemsFresh_ = true;
    }
    return problems_;
}

// True when the editor may close now. With unsaved edits it raises the question and returns false;
// once closing has been allowed, further calls return true without asking.
bool EditorView::RequestClose() {
    if (closeAllowed || !scene_.model().dirty()) return closeAllowed = true;
    closePrompt = true;
    return false;
}

// Only settles closeAllowed: true for Discard, false for Cancel, and for Save whatever the save
// returned. Closing itself is left to the caller.
void EditorView::AnswerClose(CloseChoice choice) {
    closePrompt = false;
    std::string error;
    if (choice == CloseChoice::Save) {
        closeAllowed = scene_.Save(error);
        Report(closeAllowed, error, "saved " + scene_.file());  // a save that fails keeps the editor open
    } else {
        closeAllowed = choice == CloseChoice::Discard;
    }
}

void EditorView::AnswerAutosave(bool restore) {
    autosavePrompt = false;
    std::string error;
    if (restore) Report(scene_.RestoreAutosave(error), error, "restored the unsaved edits (Undo takes them back)");
    else scene_.DiscardAutosave();
}

// A clean level runs the action at once. Otherwise it is stored and may run many frames later, so
// it must hold its own copies of what it needs: the callers in DrawLevels capture the level number
// by value.
void EditorView::RequestSwitch(const std::string& what, std::function<bool(std::string&)> action) {
    if (!scene_.model().dirty()) {
        std::string error;
        Report(action(error), error, what);
        return;
    }
    pendingSwitch_ = std::move(action);
    switchWhat_ = what;
    switchPrompt = true;
}

void EditorView::AnswerSwitch(CloseChoice choice) {
    switchPrompt = false;
    // Taken out before it runs, so the slot is already empty whatever the action does, and a
    // second answer finds nothing to do.
    auto action = std::move(pendingSwitch_);
    // A moved-from std::function may still hold something, so it is emptied outright.
    pendingSwitch_ = nullptr;
    if (choice == CloseChoice::Cancel || !action) return;
    std::string error;
    // Saving comes before the action, because the action puts another level in the place of this
    // one.
    if (choice == CloseChoice::Save && !scene_.Save(error)) return Report(false, error, "");  // stays on the level
    if (choice == CloseChoice::Discard) scene_.DiscardAutosave();  // the author let those edits go
    Report(action(error), error, switchWhat_);
}

// removePrompt is both the flag and the level's number: -1 means no question is open.
void EditorView::RequestRemove(int index) { removePrompt = index; }

void EditorView::AnswerRemove(bool remove) {
    int index = removePrompt;
    removePrompt = -1;
    if (!remove || !host) return;
    std::string error;
    Report(host->RemoveLevel(index, error), error, "removed level " + std::to_string(index) + " from the list");
}

// Resets what refers to the level that was open before: the solver's results, a waiting template,
// the cached problems, a drag and the close question. The remembered pan and zoom are kept.
void EditorView::LevelChanged() {
    ClearSolve();
    solvedDoc = Doc();
    placing.clear();
    problemsFresh_ = false;
    drag_ = Drag::None;
    // No selection is ever -2, not even the empty one (-1), so the next DrawTree sees a change and
    // reveals the selection.
    shownSelection_ = -2;
    closePrompt = false;
}

// The flags decide whether a question stands, not ImGui: each popup is opened again in every frame
// its flag is up, and closed when the flag is found down.
void EditorView::DrawPrompts() {
    if (autosavePrompt) ImGui::OpenPopup("Unsaved edits from before");
    if (ImGui::BeginPopupModal("Unsaved edits from before", nullptr, ImGuiWindowFlags_AlwaysAutoResize)) {
        ImGui::Text("An earlier session left edits of %s that were never saved.", scene_.file().c_str());
        if (ImGui::Button("Restore them")) AnswerAutosave(true);
        ImGui::SameLine();
        if (ImGui::Button("Discard them")) AnswerAutosave(false);
        // The buttons above may have lowered the flag just now, so it is read again after them.
        // The call closes the popup being drawn and so has to come before EndPopup.
        if (!autosavePrompt) ImGui::CloseCurrentPopup();
        ImGui::EndPopup();
    }
    // The question over unsaved edits, asked before closing and before switching level.
    auto unsavedPrompt = [&](const char* id, const bool& asked, const char* save, const char* discard,
                             const char* cancel, void (EditorView::*answer)(CloseChoice)) {
        // `asked` is a reference to the member flag: an answer given further down lowers it during
        // this very call, and the check at the end closes the popup in the same frame.
        if (asked) ImGui::OpenPopup(id);
        if (!ImGui::BeginPopupModal(id, nullptr, ImGuiWindowFlags_AlwaysAutoResize)) return;
        ImGui::Text("%s has edits that are not saved.", scene_.file().c_str());
        if (ImGui::Button(save)) (this->*answer)(CloseChoice::Save);
        ImGui::SameLine();
        if (ImGui::Button(discard)) (this->*answer)(CloseChoice::Discard);
        ImGui::SameLine();
        if (ImGui::Button(cancel)) (this->*answer)(CloseChoice::Cancel);
        if (!asked) ImGui::CloseCurrentPopup();
        ImGui::EndPopup();
    };
    unsavedPrompt("Unsaved edits", closePrompt, "Save and close", "Close without saving", "Cancel", &EditorView::AnswerClose);
    // ImGui leaves what follows ## out of the title but counts it in the id, so this popup looks
    // like the one above and is still a separate one.
    unsavedPrompt("Unsaved edits##switch", switchPrompt, "Save, then switch", "Switch without saving", "Stay",
                  &EditorView::AnswerSwitch);
    if (removePrompt >= 0) ImGui::OpenPopup("Remove level");
    if (ImGui::BeginPopupModal("Remove level", nullptr, ImGuiWindowFlags_AlwaysAutoResize)) {
        // The number is checked against the list as it stands in this frame before its entry is
        // read.
        if (host && removePrompt >= 0 && removePrompt < host->levels().count()) {
            const auto& l = host->levels().levels()[static_cast<size_t>(removePrompt)];
            ImGui::Text("Remove level %d, %s (%s), from the level list?", removePrompt, l.name.c_str(), l.path.c_str());
            ImGui::TextUnformatted("Its scene file stays in the project; the levels after it move up one place.");
            for (const std::string& f : host->levels().RemovalDeletes(removePrompt)) ImGui::Text("Deleted with it: %s", f.c_str());
        }
        if (ImGui::Button("Remove")) AnswerRemove(true);
        ImGui::SameLine();
        if (ImGui::Button("Keep it")) AnswerRemove(false);
        if (removePrompt < 0) ImGui::CloseCurrentPopup();
        ImGui::EndPopup();
    }
}

// Lists the levels with buttons to move, remove and open them. Opening or creating one goes
// through RequestSwitch, so unsaved edits are asked about first. Draws nothing without a host.
void EditorView::DrawLevels() {
    if (!host) return;
    const LevelList& list = host->levels();
    const int current = host->level();
    if (ImGui::Button("New empty level"))
        RequestSwitch("a new level", [this](std::string& e) { return host->NewLevel(-1, e); });
    ImGui::SameLine();
    // Entry 0 is not offered as a level: a copy needs a current level of 1 or more, and the rows
    // below start at 1 as well.
    ImGui::BeginDisabled(current < 1);
    if (ImGui::Button("New from this level"))
        RequestSwitch("a new level", [this, current](std::string& e) { return host->NewLevel(current, e); });
    ImGui::EndDisabled();
    ImGui::InputTextWithHint("##saveas", "scenes/NNN.json", &saveAsPath_);
    ImGui::SameLine();
    if (ImGui::Button("Save As")) {
        std::string error, path = saveAsPath_;
        // Kept apart from the Report call: arguments are evaluated in no fixed order, so
        // host->level() in the message could otherwise be read before the save.
        bool ok = host->SaveAs(path, error);
        Report(ok, error, "saved as " + path + " (level " + std::to_string(host->level()) + ")");
    }
    ImGui::InputTextWithHint("##add", "scene file to list", &addPath_);
    ImGui::SameLine();
    if (ImGui::Button("Add to list")) {
        std::string error, path = addPath_;
        Report(host->AddLevel(path, error), error, "added " + path + " to the level list");
    }
    ImGui::Separator();
    ImGui::TextDisabled("click a level to open it; its solution and hint move with it");
    // A move is only noted while the rows are drawn and is carried out after the loop, so the list
    // is not reordered under it.
    int move = -1, to = -1;
    for (int i = 1; i < list.count(); ++i) {
        const auto& l = list.levels()[static_cast<size_t>(i)];
        // The small buttons have the same labels in every row; the row number keeps their ids
        // apart.
        ImGui::PushID(i);
        // The first row cannot go up, since place 0 is not one of the rows.
        ImGui::BeginDisabled(i == 1);
        if (ImGui::SmallButton("^")) move = i, to = i - 1;
        ImGui::EndDisabled();
        ImGui::SameLine();
        ImGui::BeginDisabled(i + 1 >= list.count());
        if (ImGui::SmallButton("v")) move = i, to = i + 1;
        ImGui::EndDisabled();
        ImGui::SameLine();
        // The level being edited cannot be taken off the list.
        ImGui::BeginDisabled(i == current);
        if (ImGui::SmallButton("x")) RequestRemove(i);
        ImGui::EndDisabled();
        ImGui::SameLine();
        std::string row = std::to_string(i) + "  " + l.name + "  (" + l.path + ")";
        if (ImGui::Selectable(row.c_str(), i == current) && i != current)
            RequestSwitch("opened level " + std::to_string(i), [this, i](std::string& e) { return host->OpenLevel(i, e); });
        ImGui::PopID();
    }
    // With level 3 moved up, `move` is 3 and `to` is 2, and the status reads "level 3 is now level
    // 2".
    if (move >= 0) {
        std::string error;
        Report(host->MoveLevel(move, to, error), error, "level " + std::to_string(move) + " is now level " + std::to_string(to));
    }
}

// The toolbar spans the top and takes the height it needs; the other panels fill what is left
// below it. In play the toolbar is the only panel.
void EditorView::DrawPanels(float width, float height) {
    DrawPrompts();
    // A side column takes 28% of the width, up to 360: at 1000 wide it is 280, at 1600 it stops at
    // 360.
    const float side = std::min(360.0f, width * 0.28f);
    ImGui::SetNextWindowPos({0, 0}, ImGuiCond_Always);
    // To ImGui a height of 0 means fitting the contents.
    ImGui::SetNextWindowSize({width, 0}, ImGuiCond_Always);
    ImGui::Begin("Tools", nullptr, ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove);
    DrawTools();
    // Has to be read before End, while the toolbar is still the current window.
    float top = ImGui::GetWindowHeight();
    ImGui::End();
    if (playing) return;

    ImGui::SetNextWindowPos({0, top}, ImGuiCond_Always);
    ImGui::SetNextWindowSize({side, (height - top) * 0.62f}, ImGuiCond_Always);
    ImGui::Begin("Hierarchy", nullptr, ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse);
    DrawTree();
    ImGui::End();
    ImGui::SetNextWindowPos({0, top + (height - top) * 0.62f}, ImGuiCond_Always);
    ImGui::SetNextWindowSize({side, (height - top) * 0.38f}, ImGuiCond_Always);
    ImGui::Begin("Templates", nullptr, ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse);
    DrawPalette();
    ImGui::End();
    ImGui::SetNextWindowPos({width - side, top}, ImGuiCond_Always);
    ImGui::SetNextWindowSize({side, height - top}, ImGuiCond_Always);
    ImGui::Begin("Inspector", nullptr, ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse);
    DrawInspector();
    ImGui::End();
    if (levelsOpen_ && host) {
        // Placed only when it appears, so the author can move and resize it, unlike the fixed
        // panels above.
        ImGui::SetNextWindowPos({side + 10, top + 10}, ImGuiCond_Appearing);
        ImGui::SetNextWindowSize({std::max(300.0f, width - 2 * side - 20), (height - top) * 0.5f}, ImGuiCond_Appearing);
        if (ImGui::Begin("Levels", &levelsOpen_)) DrawLevels();
        // ImGui wants End after Begin whatever Begin returned; only popups skip their end call
        // when they are not shown.
        ImGui::End();
    }
}

void EditorView::DrawTools() {
    std::string error;
    if (playing) {
        if (ImGui::Button("Stop (F5)") && onStop) onStop();
        ImGui::SameLine();
        ImGui::Checkbox("debug lines", &devView);
        ImGui::SameLine();
        ImGui::TextUnformatted("playing the edited level");
        return;
    }
    if (ImGui::Button("Play (F5)") && onPlay) onPlay();
    ImGui::SameLine();
    ImGui::BeginDisabled(solving || !onSolve);
    if (ImGui::Button(solving ? "Solving..." : "Solve") && onSolve) onSolve();
    ImGui::EndDisabled();
    ImGui::SameLine();
    if (ImGui::Button("Save")) Report(scene_.Save(error), error, "saved " + scene_.file());
    ImGui::SameLine();
    if (host) {
        ImGui::Checkbox("Levels", &levelsOpen_);
        ImGui::SameLine();
    }
    ImGui::BeginDisabled(!scene_.model().canUndo());
    if (ImGui::Button("Undo")) scene_.Undo();
    ImGui::EndDisabled();
    ImGui::SameLine();
    ImGui::BeginDisabled(!scene_.model().canRedo());
    if (ImGui::Button("Redo")) scene_.Redo();
    ImGui::EndDisabled();
    ImGui::SameLine();
    ImGui::BeginDisabled(scene_.selected < 0);
    if (ImGui::Button("Duplicate")) Report(scene_.Duplicate(scene_.selected, error) >= 0, error, "duplicated");
    ImGui::SameLine();
    if (ImGui::Button("Delete")) Report(scene_.Delete(scene_.selected, error), error, "deleted");
    ImGui::EndDisabled();
    ImGui::SameLine();
    // A grid of 0 turns snapping off in the scene, while gridStep_ keeps the step for the next
    // time.
    if (ImGui::Checkbox("Grid", &snap_)) scene_.grid = snap_ ? gridStep_ : 0;
    ImGui::SameLine();
    ImGui::SetNextItemWidth(70);
    // The field comes first in the condition so that it is drawn in either case; a new step
    // reaches the scene only while snapping is on.
    if (ImGui::DragFloat("##step", &gridStep_, 0.05f, 0.05f, 5.0f, "%.2f") && snap_) scene_.grid = gridStep_;
    ImGui::SameLine();
    ImGui::Text("%s%s", scene_.model().dirty() ? "* " : "", scene_.file().c_str());
    // The status line is always there, empty or not, so the panels below never move when a
    // message comes or goes (and a click meant for one row never lands on another).
    const auto& found = problems();
    // Only what follows ### counts for the id, so the list stays open or folded when the number in
    // its heading changes.
    std::string heading = "Problems (" + std::to_string(found.size()) + ")###problems";
    if (found.empty()) ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
    bool open = ImGui::TreeNode(heading.c_str());
    if (found.empty()) ImGui::PopStyleColor();
    if (open) {
        // The index after ## keeps two problems with the same message apart. A problem about the
        // level as a whole has node -1, and clicking it leaves the selection alone.
        for (size_t i = 0; i < found.size(); ++i)  // a click selects the object it is about
            if (ImGui::Selectable((found[i].message + "##p" + std::to_string(i)).c_str(), found[i].node >= 0 && scene_.selected == found[i].node) &&
                found[i].node >= 0)
                scene_.selected = found[i].node;
        ImGui::TreePop();
    }
    if (!solvePaths.empty()) {  // on the status line's row, so nothing below moves
        ImGui::SetNextItemWidth(110);
        // The range starts one below the first index to make room for "all shots": three shots
        // give -1 to 2. The format for -1 has no number in it, so the words alone are shown.
        ImGui::SliderInt("##shot", &shownPath, -1, static_cast<int>(solvePaths.size()) - 1, shownPath < 0 ? "all shots" : "shot %d");
        ImGui::SameLine();
        // The index is checked before it is used, in case it lies outside the current list.
        if (shownPath >= 0 && shownPath < static_cast<int>(solvePaths.size())) {
            const SolvePath& p = solvePaths[static_cast<size_t>(shownPath)];
            ImGui::Text("%.1f deg after %d set-up move%s, %zu legs;", p.deg, p.moves, p.moves == 1 ? "" : "s", p.legs.size());
            ImGui::SameLine();
        }
    }
    // The notice takes the row only when the status is empty or speaks of the shots themselves;
    // any other message, such as a failed save, is still shown.
    if (SolveStale() && (status.empty() || status.find("launch direction") != std::string::npos ||
                         status.find("winning shot") != std::string::npos))
        ImGui::TextUnformatted("the solver's paths (grey) are from before the last edits: Solve again");
    else
        ImGui::TextUnformatted(status.empty() ? " " : status.c_str());
}

// Sorts the nodes into one list of children per node, with one more list at the end for the top
// level: among 5 nodes, a node with parent -1 goes into list 5. DrawTreeNode then walks these
// lists from the last one down.
void EditorView::DrawTree() {
    const auto& nodes = scene_.nodes();
    std::vector<std::vector<int>> children(nodes.size() + 1);
    for (size_t i = 0; i < nodes.size(); ++i) {
        // Shown where it lives: under its live parent when that is another node.
        int parent = nodes[i].parent;
        if (GameObject* go = scene_.object(static_cast<int>(i)); go && go->transform()->parent()) {
            // NodeOf gives -1 for an object that is not one of the scene's; the parent from the
            // model is then kept.
            int live = scene_.NodeOf(go->transform()->parent()->gameObject());
            if (live >= 0) parent = live;
        }
        children[parent < 0 ? nodes.size() : static_cast<size_t>(parent)].push_back(static_cast<int>(i));
    }
    treeChanged_ = false;
    // True only in the frame after the selection changed. If it stayed true, branches the author
    // folds would spring open again.
    reveal_ = scene_.selected != shownSelection_;
    shownSelection_ = scene_.selected;
    ImGui::TextDisabled("drag onto an object to reparent");
    ImGui::Selectable("(top level)", false);
    if (ImGui::BeginDragDropTarget()) {
        if (const ImGuiPayload* pl = ImGui::AcceptDragDropPayload("glint-node")) {
            std::string error;
            Report(scene_.Reparent(*static_cast<const int*>(pl->Data), -1, error), error, "moved to the top level");
            // The lists built above may no longer fit the nodes after this, so DrawTreeNode
            // returns at once for the rest of the frame.
            treeChanged_ = true;
        }
        ImGui::EndDragDropTarget();
    }
    for (int n : children[nodes.size()]) DrawTreeNode(n, children);
}

void EditorView::DrawTreeNode(int node, const std::vector<std::vector<int>>& children) {
    if (treeChanged_ || node >= static_cast<int>(scene_.nodes().size())) return;  // reparented: redrawn next frame
    // A copy, not a reference: a drop further down can rebuild the nodes while the name is still
    // needed for the message.
    const Node n = scene_.nodes()[static_cast<size_t>(node)];
    const auto& mine = children[static_cast<size_t>(node)];
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    if (mine.empty()) flags |= ImGuiTreeNodeFlags_Leaf;
    if (scene_.selected == node) flags |= ImGuiTreeNodeFlags_Selected;
    GameObject* go = scene_.object(node);
    bool inactive = go && !go->activeInHierarchy();
    if (inactive) ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
    // The node's number after ## is not shown; it keeps siblings with the same name apart.
    std::string label = n.name + (n.instanceRoot() ? "  [" + n.templateName + "]" : "") + "##" + std::to_string(node);
    GameObject* sel = scene_.object(scene_.selected);
    // Unfolds the nodes above the selection so that its row can be seen. The selected node itself
    // is left out and stays as the author had it.
    if (reveal_ && go && sel && sel != go && sel->transform()->IsChildOf(go->transform())) ImGui::SetNextItemOpen(true);
    if (n.sceneEntry()) {  // its lock, before its name: a locked object is not picked by clicks in the view
        bool locked = scene_.Locked(node);
        ImGui::PushStyleColor(ImGuiCol_Button, locked ? ImVec4(0.55f, 0.42f, 0.12f, 1) : ImVec4(0.16f, 0.18f, 0.24f, 1));
        if (ImGui::SmallButton(((locked ? "L##lock" : "-##lock") + std::to_string(node)).c_str())) scene_.SetLocked(node, !locked);
        ImGui::PopStyleColor();
        if (ImGui::IsItemHovered())
            ImGui::SetTooltip(locked ? "Locked: clicks in the view pass it over. Click to unlock." : "Click to lock it against clicks in the view.");
        ImGui::SameLine();
    }
    bool open = ImGui::TreeNodeEx(label.c_str(), flags);
    if (reveal_ && scene_.selected == node) ImGui::SetScrollHereY();
    if (inactive) ImGui::PopStyleColor();
    // These tests ask about the last item drawn, which is the row, so no other item may come
    // between it and them. A click on the arrow only folds or unfolds and does not select.
    if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) scene_.selected = node;
    // Only placed objects can be dragged, though the row of a part still takes a drop.
    if (n.sceneEntry() && ImGui::BeginDragDropSource()) {
        // ImGui copies the number, so passing the address of a parameter is fine.
        ImGui::SetDragDropPayload("glint-node", &node, sizeof node);
        ImGui::TextUnformatted(n.name.c_str());
        ImGui::EndDragDropSource();
    }
    if (ImGui::BeginDragDropTarget()) {
        if (const ImGuiPayload* pl = ImGui::AcceptDragDropPayload("glint-node")) {
            std::string error;
            Report(scene_.Reparent(*static_cast<const int*>(pl->Data), node, error), error, "reparented under " + n.name);
            treeChanged_ = true;
        }
        ImGui::EndDragDropTarget();
    }
    if (open) {
        for (int c : std::vector<int>(mine)) DrawTreeNode(c, children);
        ImGui::TreePop();
    }
}

void EditorView::DrawPalette() {
    ImGui::InputTextWithHint("##filter", "filter", &paletteFilter_);
    ImGui::TextDisabled("pick one, then click in the scene to place it");
    for (const std::string& name : scene_.TemplateNames()) {
        // A plain search within the name, in which upper and lower case differ.
        if (!paletteFilter_.empty() && name.find(paletteFilter_) == std::string::npos) continue;
        if (ImGui::Selectable(name.c_str(), placing == name)) {
            // Clicking the picked template again lets it go.
            placing = placing == name ? "" : name;
            status = placing.empty() ? "" : "click in the scene to place " + name + " (Escape: no)";
        }
    }
}

// Shows the selected object's own fields first, then a section for each component. Name, active,
// tag and layer go through SetField, after which the live object must not be touched again;
// position, rotation and scale do not count as a rebuild, and the object is read on after them.
void EditorView::DrawInspector() {
    int node = scene_.selected;
    GameObject* go = scene_.object(node);
    if (!go) {
        ImGui::TextDisabled("click an object, or pick one in the hierarchy");
        return;
    }
    const Node& n = scene_.nodes()[static_cast<size_t>(node)];
    Doc data = scene_.Effective(node);
    std::string error;
    bool editable = scene_.model().Editable(n);
    if (!n.templateName.empty())
        ImGui::TextDisabled("%s of template '%s'%s", n.instanceRoot() ? "instance" : "part", n.templateName.c_str(),
                           editable ? ": edits are its overrides" : ": edit the template itself");
    if (!n.id.empty()) ImGui::TextDisabled("id: %s", n.id.c_str());
    ImGui::BeginDisabled(!editable);

    // Field edits rebuild the scene: after one, `go` is gone and this frame's inspector stops.
    bool rebuilt = false;
    auto field = [&](const char* key, const Doc& v) {
        Report(scene_.SetField(node, key, v, error), error, "");
        rebuilt = true;
    };
    // `rebuilt` is tested first: after a field edit no mark is drawn, and the flag is never
    // lowered again.
    auto mark = [&](const char* key) { rebuilt = rebuilt || OverrideMark(node, "", key); };
    std::string name = go->name();
    // Taken on Enter and not at each key, since every name change rebuilds the scene.
    if (ImGui::InputText("name", &name, ImGuiInputTextFlags_EnterReturnsTrue)) field("name", Doc(name));
    mark("name");
    // Leaving early still has to close the BeginDisabled above, as do the same lines below.
    if (rebuilt) return ImGui::EndDisabled();
    bool active = go->activeSelf();
    if (ImGui::Checkbox("active", &active)) field("active", Doc(active));
    mark("active");
    if (rebuilt) return ImGui::EndDisabled();
    const auto& project = go->runtime().project();
    auto& tags = project.tags;
    if (ImGui::BeginCombo("tag", go->tag().c_str())) {
        // `rebuilt` comes first in the test so that, after a choice, the remaining turns do not
        // read the tag of an object that is gone. The loop runs out and EndCombo is still reached.
        for (auto& t : tags)
            if (!rebuilt && ImGui::Selectable(t.c_str(), t == go->tag())) field("tag", Doc(t));
        ImGui::EndCombo();
    }
    mark("tag");
    if (rebuilt) return ImGui::EndDisabled();
    std::string layerName = project.LayerName(go->layer());
    if (ImGui::BeginCombo("layer", layerName.c_str())) {
        for (int i = 0; i < 32; ++i) {
            std::string l = project.LayerName(i);
            // Layers without a name are not offered. The test on `rebuilt` guards go->layer() as
            // it does for the tag.
            if (!rebuilt && !l.empty() && ImGui::Selectable(l.c_str(), i == go->layer())) field("layer", Doc(l));
        }
        ImGui::EndCombo();
    }
    mark("layer");
    if (rebuilt) return ImGui::EndDisabled();
    Transform* t = go->transform();
    float pos[2] = {t->localPosition().x, t->localPosition().y};
    if (ImGui::DragFloat2("position", pos, 0.05f)) {
        // The field shows the local position but MoveTo wants a world point, so the parent
        // converts it: under an unturned, unscaled parent at (10, 0), local (1, 2) is sent as (11,
        // 2). Without a parent the two are the same.
        Vec3 world = t->parent() ? t->parent()->TransformPoint({pos[0], pos[1], t->localPosition().z}) : Vec3{pos[0], pos[1], 0};
        Report(scene_.MoveTo(node, world.xy(), error), error, "");
    }
    // ImGui's activation and deactivation of the field stand in for press and release here, so a
    // drag on a number is one gesture, as in the view.
    if (ImGui::IsItemActivated()) scene_.model().BeginGesture();
    if (ImGui::IsItemDeactivated()) scene_.model().EndGesture();
    mark("position");
    if (rebuilt) return ImGui::EndDisabled();
    float rot = t->localEulerAngles().z;
    if (ImGui::DragFloat("rotation", &rot, 0.5f)) Report(scene_.RotateTo(node, rot, error), error, "");
    if (ImGui::IsItemActivated()) scene_.model().BeginGesture();
    if (ImGui::IsItemDeactivated()) scene_.model().EndGesture();
    mark("rotation");
    if (rebuilt) return ImGui::EndDisabled();
    float scale[2] = {t->localScale().x, t->localScale().y};
    if (ImGui::DragFloat2("scale", scale, 0.01f)) Report(scene_.ScaleTo(node, {scale[0], scale[1]}, error), error, "");
    if (ImGui::IsItemActivated()) scene_.model().BeginGesture();
    if (ImGui::IsItemDeactivated()) scene_.model().EndGesture();
    mark("scale");
    if (rebuilt) return ImGui::EndDisabled();
    ImGui::EndDisabled();

    // Counts the components of each type seen so far: two of the same type get occurrence 0 and 1,
    // the number SetSetting finds them by.
    std::map<std::string, int> seen;
    const Doc* comps = data.contains("components") && data["components"].is_array() ? &data["components"] : nullptr;
    for (size_t i = 1; i < go->components().size(); ++i) {
        Component* c = go->components()[i].get();
        int occurrence = seen[c->type().name()]++;
        Doc mine = Doc::object();
        // `k` goes up only when the type matches, so it counts entries of this type alone: for
        // occurrence 1 the first match is passed over and the second taken. With no match the
        // entry stays an empty object.
        int k = 0;
        if (comps)
            for (auto& cj : *comps)
                if (cj.is_object() && cj.value("type", "") == c->type().name() && k++ == occurrence) mine = cj;
        ImGui::PushID(static_cast<int>(i));
        ImGui::BeginDisabled(!editable);
        bool still = DrawComponent(node, c, occurrence, mine);
        ImGui::EndDisabled();
        ImGui::PopID();
        // After a revert the object and its component list may be gone, so the loop must not go
        // round again.
        if (!still) return;
    }
}

// True when the mark was clicked, even if the revert then failed, so the caller treats its
// pointers as gone in either case. An empty type means one of the placement fields.
bool EditorView::OverrideMark(int node, const std::string& type, const std::string& key) {
    if (!scene_.Overridden(node, type, key)) return false;
    ImGui::SameLine();
    ImGui::PushStyleColor(ImGuiCol_Button, kOverride);
    // All the marks are labelled "o"; the type and key tell them apart, as in "revert.name" for
    // the name field.
    ImGui::PushID(("revert" + type + "." + key).c_str());
    bool clicked = ImGui::SmallButton("o");
    ImGui::PopID();
    ImGui::PopStyleColor();
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("%s is set by this instance's override: click to take the template's value", key.c_str());
    if (!clicked) return false;
    std::string error;
    Report(scene_.RevertOverride(node, type, key, error), error, key + ": the template's value again");
    return true;
}

// False means that a revert was clicked and the component may no longer exist. A folded header
// draws nothing more and returns true.
bool EditorView::DrawComponent(int node, Component* c, int occurrence, const Doc& data) {
    if (!ImGui::CollapsingHeader(c->type().name().c_str(), ImGuiTreeNodeFlags_DefaultOpen)) return true;
    std::string error;
    bool enabled = c->enabled();
    if (ImGui::Checkbox("enabled", &enabled))
        Report(scene_.SetSetting(node, c->type().name(), occurrence, "enabled", Doc(enabled), error), error, "");
    if (occurrence == 0 && OverrideMark(node, c->type().name(), "enabled")) return false;
    for (const SettingInfo& s : c->type().settings()) {
        ImGui::PushID(s.name.c_str());
        // What the game will use; a value the file does not set is the default, drawn dimmer.
        bool written = false;
        Doc value = scene_.SettingValue(*c, data, s.name, written);
        if (!written) ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
        DrawSetting(node, c, occurrence, s, value);
        if (!written) {
            ImGui::PopStyleColor();
            // Comes after the tooltip DrawSetting sets for the same item, and replaces it.
            if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s is not set in the file: the game uses this default", s.name.c_str());
        }
        // Overrides reach the first component of a type on a template's object.
        bool reverted = occurrence == 0 && OverrideMark(node, c->type().name(), s.name);
        // Popped before the early return to keep ImGui's id stack balanced.
        ImGui::PopID();
        if (reverted) return false;
    }
    // Editor actions: an operation that lays something out (a track's Setup).
    static const MessageId setup = InternMessage("Setup");
    // The button is there only for a type with such a method that is marked as an operation and
    // takes no argument.
    if (const MethodInfo* m = c->type().FindMethod(setup); m && m->operation && m->argumentType.empty())
        if (ImGui::Button("Setup")) Report(scene_.RunAction(node, c, "Setup", error), error, "laid out " + c->name());
    return true;
}

// Picks the widget by the setting's kind and writes each change through SetSetting. The JSON type
// is tested before a value is read, because reading the wrong type throws; a value that does not
// fit is shown as a neutral one, such as 0 or an empty text.
void EditorView::DrawSetting(int node, Component* c, int occurrence, const SettingInfo& s, const Doc& value) {
    std::string error;
    const SettingKind kind = s.kind;  // the codec's own tag, not its display name
    const std::string type = c->type().name();
    auto set = [&](const Doc& v) { Report(scene_.SetSetting(node, type, occurrence, s.name, v, error), error, ""); };
    // Has to be called right after the widget, since it asks about the last item drawn.
    auto gesture = [&] {
        if (ImGui::IsItemActivated()) scene_.model().BeginGesture();
        if (ImGui::IsItemDeactivated()) scene_.model().EndGesture();
    };
    const char* label = s.name.c_str();
    if (kind == SettingKind::Bool) {
        bool b = value.is_boolean() && value.get<bool>();
        if (ImGui::Checkbox(label, &b)) set(Doc(b));
    } else if (kind == SettingKind::Int) {
        int i = value.is_number() ? value.get<int>() : 0;
        if (ImGui::InputInt(label, &i)) set(Doc(i));
    } else if (kind == SettingKind::Float) {
        float f = value.is_number() ? value.get<float>() : 0;
        // Rounded in double to three decimals so that the file stays readable: 0.1 held as a float
        // would be written as 0.10000000149, and this makes it 0.1.
        if (ImGui::DragFloat(label, &f, 0.02f)) set(Doc(std::round(f * 1000.0) / 1000.0));
        gesture();
    } else if (kind == SettingKind::Vector2 || kind == SettingKind::Vector3) {
        float v[3] = {0, 0, 0};
        size_t count = kind == SettingKind::Vector2 ? 2 : 3;
        // Components the value lacks stay 0: [1.5] shows as (1.5, 0).
        if (value.is_array())
            for (size_t i = 0; i < std::min(value.size(), count); ++i) v[i] = value[i].is_number() ? value[i].get<float>() : 0;
        bool changed = count == 2 ? ImGui::DragFloat2(label, v, 0.02f) : ImGui::DragFloat3(label, v, 0.02f);
        if (changed) {
            Doc a = Doc::array();
            for (size_t i = 0; i < count; ++i) a.push_back(std::round(v[i] * 1000.0) / 1000.0);
            set(a);
        }
        gesture();
    } else if (kind == SettingKind::Colour) {
        // Missing channels stay at 1, so a colour given as three numbers is opaque.
        float col[4] = {1, 1, 1, 1};
        if (value.is_array())
            for (size_t i = 0; i < std::min<size_t>(value.size(), 4); ++i) col[i] = value[i].is_number() ? value[i].get<float>() : 1;
        if (ImGui::ColorEdit4(label, col)) {
            Doc a = Doc::array();
            for (float x : col) a.push_back(std::round(x * 1000.0) / 1000.0);
            set(a);
        }
        gesture();
    } else if (kind == SettingKind::Enumeration) {
        const auto& names = s.valueNames;
        // The value may be a name or an index into the names; an index out of range shows
        // "(default)". A choice is written back as a name in either case.
        std::string current = value.is_string() ? value.get<std::string>()
                              : value.is_number_integer() && value.get<size_t>() < names.size() ? names[value.get<size_t>()]
                              : "(default)";
        if (ImGui::BeginCombo(label, current.c_str())) {
            for (auto& nm : names)
                if (ImGui::Selectable(nm.c_str(), nm == current)) set(Doc(nm));
            ImGui::EndCombo();
        }
    } else if (kind == SettingKind::LayerMask) {
        const auto& project = c->runtime().project();
        uint32_t bits = 0;
        // A mask may be a number, one bit per layer, or a list of layer names, in which names the
        // project does not know are passed over.
        if (value.is_number_integer()) bits = value.get<uint32_t>();
        else if (value.is_array())
            for (auto& l : value)
                if (l.is_string() && project.LayerIndex(l.get<std::string>()) >= 0) bits |= 1u << project.LayerIndex(l.get<std::string>());
        // Counts the bits that are set: a mask of 5 shows "2 layers".
        std::string shown = value.is_null() ? "(default)" : std::to_string(__builtin_popcount(bits)) + " layers";
        if (ImGui::BeginCombo(label, shown.c_str())) {
            for (int i = 0; i < 32; ++i) {
                std::string l = project.LayerName(i);
                if (l.empty()) continue;
                bool on = bits & (1u << i);
                if (ImGui::Checkbox(l.c_str(), &on)) {
                    bits = on ? bits | (1u << i) : bits & ~(1u << i);
                    Doc names = Doc::array();
                    // Written as a list of names in layer order, whichever form it was read from.
                    for (int j = 0; j < 32; ++j)
                        if ((bits & (1u << j)) && !project.LayerName(j).empty()) names.push_back(project.LayerName(j));
                    set(names);
                }
            }
            ImGui::EndCombo();
        }
    } else if (kind == SettingKind::ObjectReference || kind == SettingKind::TransformReference ||
               kind == SettingKind::ComponentReference) {
        // A reference is the id of another node, an object naming a template, or null for none.
        bool isTemplate = value.is_object() && value.contains("template");
        std::string current = value.is_string() ? value.get<std::string>()
                              : isTemplate ? "template " + value["template"].get<std::string>() : "(none)";
        if (ImGui::BeginCombo(label, current.c_str())) {
            if (ImGui::Selectable("(none)", value.is_null())) set(Doc());
            for (const Node& other : scene_.nodes())
                if (!other.id.empty() && ImGui::Selectable(other.id.c_str(), current == other.id)) set(Doc(other.id));
            // Only a reference to an object may name a template; the transform and component kinds
            // offer scene nodes alone.
            if (kind == SettingKind::ObjectReference)
                for (const std::string& tname : scene_.TemplateNames())
                    if (ImGui::Selectable(("template " + tname).c_str(), current == "template " + tname)) set(Doc{{"template", tname}});
            ImGui::EndCombo();
        }
    } else if (kind == SettingKind::AssetName || kind == SettingKind::String) {
        std::string text = value.is_string() ? value.get<std::string>() : "";
        // An emptied asset name is written as null, while an emptied text is written as an empty
        // text.
        if (ImGui::InputText(label, &text, ImGuiInputTextFlags_EnterReturnsTrue)) set(text.empty() && kind == SettingKind::AssetName ? Doc() : Doc(text));
    } else {
        // Lists, rectangles and the rest: the JSON itself.
        std::string text = value.is_null() ? "" : value.dump();
        if (ImGui::InputText(label, &text, ImGuiInputTextFlags_EnterReturnsTrue)) {
            // Parsed without exceptions: text such as "[1, 2" comes back discarded, and the
            // setting keeps its value. Empty text is not JSON either, so a value is cleared by
            // typing null.
            Doc parsed = Doc::parse(text, nullptr, false);
            if (parsed.is_discarded()) status = s.name + ": not JSON";
            else set(parsed);
        }
    }
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s (%s)", s.name.c_str(), s.typeName.c_str());
}

}  // namespace glint::editor
