/*
 * Routes pointers to controls and colliders, and draws the canvases. Hit-testing, tinting and
 * drawing share one recursive walk that hands a visitor each active object with its rect and
 * inherited group state, so an object is hit where it is drawn. ProcessEvents gathers the frame's
 * pointers and, for each, handles collider presses, raycasts, then passes the front hit to Press
 * or Release; the EventSystem's record carries the pressed control between the two. Render sorts
 * the canvases, refreshes tints and submits quads and labels.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>
#include <cmath>

#include "platform/input/input_system.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/render/overlay.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/physics2d_raycaster.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_rect.h"

namespace glint {

namespace {

// What a component is to the UI, found once per component type rather than cast every frame.
enum Role : uint16_t {
    // Set on a type once it is examined, so that one with no UI role is stored as 1, not 0, and is
    // not cast again.
    kKnown = 1,
    kRect = 1 << 1,
    kGroup = 1 << 2,
    kGraphic = 1 << 3,
    kImage = 1 << 4,
    kText = 1 << 5,
    kSelectable = 1 << 6,
    kToggle = 1 << 7,
    kPointer = 1 << 8,
};

uint16_t RoleOf(const Component* c) {
    static std::vector<uint16_t> roles;  // by ComponentType::index(); types are process-wide
    const int i = c->type().index();
    if (i < 0) return kKnown;
    if (static_cast<size_t>(i) >= roles.size()) roles.resize(static_cast<size_t>(i) + 1, 0);
    uint16_t& r = roles[static_cast<size_t>(i)];
    if (r == 0) {
        r = kKnown;
        if (dynamic_cast<const UIRect*>(c)) r |= kRect;
        if (dynamic_cast<const CanvasGroup*>(c)) r |= kGroup;
        if (dynamic_cast<const Graphic*>(c)) r |= kGraphic;
        if (dynamic_cast<const Image*>(c)) r |= kImage;
        if (dynamic_cast<const Text*>(c)) r |= kText;
        if (dynamic_cast<const Selectable*>(c)) r |= kSelectable;
        if (dynamic_cast<const Toggle*>(c)) r |= kToggle;
        if (dynamic_cast<const PointerEvents*>(c)) r |= kPointer;
    }
    return r;
}

// The static_cast is valid only because RoleOf set the bit after a dynamic_cast to the same class,
// so T and role must be a matching pair, such as Image and kImage.
template <class T>
T* As(Component* c, Role role) {
    return (RoleOf(c) & role) ? static_cast<T*>(c) : nullptr;
}

// What a UI object inherits from above: its parent's rect and the canvas groups' effect.
struct WalkState {
    Rect rect;
    float scale = 1;
    float alpha = 1;
    bool blocksRaycasts = true;
    bool interactable = true;
};

// Visits the active objects of a canvas tree in hierarchy order (the drawing order).
template <class F>
void Walk(GameObject* go, const WalkState& parent, bool root, F& visit) {
    if (!go->activeInHierarchy()) return;
    WalkState s = parent;
    for (auto& c : go->components()) {
        const uint16_t role = RoleOf(c.get());
        // Past this filter a component without kRect must have kGroup, which is what makes the
        // cast to CanvasGroup below valid.
        if (!(role & (kRect | kGroup))) continue;
        if (auto* r = (role & kRect) ? static_cast<UIRect*>(c.get()) : nullptr) {
            // Laid out against the parent's rect, not the copy. The root keeps the screen rect
            // from WalkCanvas, and an object without a UIRect passes its parent's rect on
            // unchanged.
            if (!root) s.rect = r->Layout(parent.rect, parent.scale);
        } else if (auto* g = static_cast<CanvasGroup*>(c.get()); g->enabled()) {
            // With 0.5 inherited and 0.5 on the group, alpha becomes 0.25; a group that ignores
            // its parents gives 0.5, and can turn raycasts back on below one that turned them off.
            if (g->ignoreParentGroups) {
                s.alpha = g->alpha;
                s.blocksRaycasts = g->blocksRaycasts;
                s.interactable = g->interactable;
            } else {
                s.alpha *= g->alpha;
                s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
                s.interactable = s.interactable && g->interactable;
            }
        }
    }
    visit(go, s);
    for (Transform* child : go->transform()->children()) Walk(child->gameObject(), s, false, visit);
}

template <class F>
void WalkCanvas(Canvas* canvas, F& visit) {
    WalkState s;
    s.rect = Canvas::screenRect();
    s.scale = canvas->scaleFactor();
    Walk(canvas->gameObject(), s, true, visit);
}

// A nested canvas is drawn and hit as part of the canvas above it.
bool IsRootCanvas(const Canvas* c) {
    Transform* p = c->transform()->parent();
    return !p || !UIRect::CanvasOf(p->gameObject());
}

// Interactability is not asked here: an enabled but non-interactable control still ends the search
// in FindControl, so the press does not fall through to an ancestor. A disabled one is passed over
// and the search goes on.
bool IsControl(const Component* c) {
    return c->enabled() && (RoleOf(c) & (kSelectable | kPointer));
}

// The object itself or its nearest ancestor that reacts to presses.
GameObject* FindControl(GameObject* go) {
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        for (auto& c : t->gameObject()->components())
            if (IsControl(c.get())) return t->gameObject();
    return nullptr;
}

enum PhaseCode { kBegan = static_cast<int>(TouchPhase::Began), kEnded = static_cast<int>(TouchPhase::Ended),
                 kCanceled = static_cast<int>(TouchPhase::Canceled), kMoved = static_cast<int>(TouchPhase::Moved) };

}  // namespace

UiSystem::UiSystem(Runtime& rt) : rt_(rt) {
    std::vector<Canvas*> canvases;
    rt.FindAll(canvases);
    for (Canvas* c : canvases)
        if (c->enabled()) Add(c);
    std::vector<Physics2DRaycaster*> raycasters;
    rt.FindAll(raycasters);
    for (Physics2DRaycaster* r : raycasters)
        if (r->enabled()) Add(r);
    hits_.reserve(16);
    canvasHits_.reserve(16);
    // Resized, not reserved: the size is passed to OverlapPointAll as the buffer's capacity, so
    // one raycaster yields at most 16 colliders per point.
    overlap_.resize(16);
}

UiSystem::~UiSystem() = default;

void UiSystem::Add(Canvas* c) {
    if (std::find(canvases_.begin(), canvases_.end(), c) == canvases_.end()) canvases_.push_back(c);
}
// The lists hold bare pointers, so a canvas or raycaster has to be removed before it is destroyed.
// Removing an absent one does nothing.
void UiSystem::Remove(Canvas* c) { std::erase(canvases_, c); }
void UiSystem::Add(Physics2DRaycaster* r) {
    if (std::find(raycasters_.begin(), raycasters_.end(), r) == raycasters_.end()) raycasters_.push_back(r);
}
void UiSystem::Remove(Physics2DRaycaster* r) { std::erase(raycasters_, r); }

void UiSystem::SortCanvases() {
    // Back to front: the drawing order. Equal orders draw in creation order.
    std::sort(canvases_.begin(), canvases_.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        // std::sort is not stable, so without this tie-break canvases of equal order could swap
        // places between frames.
        return a->gameObject()->instanceId() < b->gameObject()->instanceId();
    });
}

// Canvases are taken front to back, and each one's hits, gathered in drawing order, are appended
// reversed. With A then B hit on a canvas of order 5 and C on one of order 0, `out` is B, A, C.
// Collider hits follow, so one comes first only where no graphic was hit.
void UiSystem::RaycastAll(Vec2 p, std::vector<RaycastResult>& out) {
    out.clear();
    SortCanvases();
    for (auto it = canvases_.rbegin(); it != canvases_.rend(); ++it) {
        Canvas* canvas = *it;
        if (!canvas->isActiveAndEnabled() || !IsRootCanvas(canvas)) continue;
        canvasHits_.clear();
        int depth = 0;
        auto visit = [&](GameObject* go, const WalkState& s) {
            ++depth;
            // Returning skips this object alone: its children are still walked and can be hit
            // outside its rect, or under a group that ignores its parents.
            if (!s.blocksRaycasts || !s.rect.Contains(p)) return;
            for (auto& c : go->components()) {
                auto* g = As<Graphic>(c.get(), kGraphic);
                if (!g || !g->enabled() || !g->raycastTarget) continue;
                canvasHits_.push_back({go, canvas->sortingOrder, depth, 0, p, {}, true});
                break;
            }
        };
        WalkCanvas(canvas, visit);
        out.insert(out.end(), canvasHits_.rbegin(), canvasHits_.rend());  // later objects are in front
    }
    PhysicsWorld* physics = rt_.GetSystem<PhysicsWorld>();
    if (!physics) return;
    for (Physics2DRaycaster* r : raycasters_) {
        if (!r->isActiveAndEnabled()) continue;
        Camera* cam = r->eventCamera();
        if (!cam || !cam->pixelRect().Contains(p)) continue;
        Vec2 world = cam->ScreenToWorldPoint(Vec3{p.x, p.y, 0}).xy();
        // A layer has to be in both masks: 6 & 3 leaves 2, which is layer 1 alone.
        LayerMask mask(r->eventMask.value & cam->cullingMask.value);
        int n = physics->OverlapPointAll(world, overlap_.data(), static_cast<int>(overlap_.size()), mask);
        for (int i = 0; i < n; ++i) {
            GameObject* go = overlap_[static_cast<size_t>(i)]->gameObject();
            bool seen = std::any_of(out.begin(), out.end(), [&](const RaycastResult& h) { return h.gameObject == go; });
            if (!seen) out.push_back({go, INT_MIN, i, 0, p, world, false});
        }
    }
}

void UiSystem::GatherPointers() {
    pointers_.clear();
    InputSystem* in = rt_.GetSystem<InputSystem>();
    if (!in) return;
    for (const Touch& t : in->touches()) pointers_.push_back({t.fingerId, t.position, static_cast<int>(t.phase)});
    if (!in->touchEmulation) {
        int phase = in->mouseDown(kMouseLeft) ? kBegan : in->mouseUp(kMouseLeft) ? kEnded : kMoved;
        pointers_.push_back({-1, in->mousePosition(), phase});
    }
}

void UiSystem::ProcessEvents() {
    GatherPointers();
    EventSystem* es = rt_.FindFirst<EventSystem>();
    // Records are marked unseen, marked again for each pointer present, and the rest erased at the
    // end. An ended pointer was still seen, so its record lasts through this frame and goes in the
    // first one that no longer reports it.
    if (es)
        for (auto& r : es->pointers_) r.seen = false;
    for (auto& c : colliderPresses_) c.seen = false;

    for (const Pointer& p : pointers_) {
        // Comes before the EventSystem check because collider presses work without one. Its
        // callbacks run before the raycast, so their changes affect what this pointer hits.
        TrackColliderPress(p);
        if (!es) continue;
        RaycastAll(p.position, hits_);
        GameObject* front = hits_.empty() ? nullptr : hits_.front().gameObject;
        EventSystem::PointerRecord* rec = es->Record(p.id);
        rec->seen = true;
        rec->over = !hits_.empty();
        if (p.phase == kBegan) Press(*es, *es->Record(p.id), front);
        else if (p.phase == kEnded || p.phase == kCanceled) Release(*es, *es->Record(p.id), front, p.phase == kEnded);
    }

    if (es) std::erase_if(es->pointers_, [](const EventSystem::PointerRecord& r) { return !r.seen; });
    std::erase_if(colliderPresses_, [](const ColliderPress& c) { return !c.seen; });
}

// Press and Release loop over these Refs and check for null, since an earlier handler may destroy
// a later one. A null control leaves the list empty.
void UiSystem::CollectHandlers(GameObject* control) {
    // Copied first: a handler may add components to the object it runs on.
    handlers_.clear();
    if (!control) return;
    for (auto& c : control->components())
        if (IsControl(c.get())) handlers_.emplace_back(c.get());
}

void UiSystem::Press(EventSystem& es, EventSystem::PointerRecord& rec, GameObject* front) {
    GameObject* control = FindControl(front);
    if (es.selected_.get() != control) es.selected_ = nullptr;
    // Kept even when nothing on the control is interactable. It is null after a press on empty
    // space, which makes the matching Release return at once.
    rec.pressed = control;
    CollectHandlers(control);
    for (auto& h : handlers_) {
        Component* c = h.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        if (auto* s = dynamic_cast<Selectable*>(c)) {
            if (!s->IsInteractable()) continue;
            s->pressed_ = true;
            es.selected_ = control;
        } else if (auto* pe = dynamic_cast<PointerEvents*>(c)) {
            InvokeBindings(pe->onPointerDown, {}, pe);
        }
    }
}

// Two passes: the pointer-ups go out first, then the clicks. Only the controls at press and
// release are compared, so a finger that leaves a button and comes back still clicks, and pressing
// its background and releasing on its label matches through FindControl.
void UiSystem::Release(EventSystem& es, EventSystem::PointerRecord& rec, GameObject* front, bool click) {
    GameObject* pressed = rec.pressed.get();
    rec.pressed = nullptr;
    if (!pressed) return;
    CollectHandlers(pressed);
    for (auto& h : handlers_) {
        Component* c = h.get();
        // Clearing needs no active check, so a control on an object deactivated since the press
        // does not stay pressed. A destroyed handler gives null, and both casts then fail.
        if (auto* s = dynamic_cast<Selectable*>(c)) s->pressed_ = false;
        else if (auto* pe = dynamic_cast<PointerEvents*>(c); pe && pe->isActiveAndEnabled())
            InvokeBindings(pe->onPointerUp, {}, pe);
    }
    // The pointer-up bindings may have changed what lies under the finger.
    if (!click || FindControl(front) != pressed || !pressed->activeInHierarchy()) return;
    for (auto& h : handlers_) {
        Component* c = h.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        if (auto* b = dynamic_cast<Button*>(c)) {
            b->Press();
        } else if (auto* t = dynamic_cast<Toggle*>(c)) {
            if (t->IsInteractable()) t->setIsOn(!t->isOn);
        } else if (auto* pe = dynamic_cast<PointerEvents*>(c)) {
            InvokeBindings(pe->onClick, {}, pe);
        }
    }
}

void UiSystem::TrackColliderPress(const Pointer& p) {
    ColliderPress* entry = nullptr;
    for (auto& c : colliderPresses_)
        if (c.id == p.id) entry = &c;
    if (p.phase != kBegan && !entry) return;

    PhysicsWorld* physics = rt_.GetSystem<PhysicsWorld>();
    Camera* cam = Camera::main();
    auto colliderAt = [&]() -> Collider2D* {
        if (!physics || !cam) return nullptr;
        return physics->OverlapPoint(cam->ScreenToWorldPoint(Vec3{p.position.x, p.position.y, 0}).xy(), LayerMask());
    };

    if (p.phase == kBegan) {
        Collider2D* hit = colliderAt();
        if (!entry) {
            colliderPresses_.push_back({p.id, nullptr, false});
            // Taken after push_back, which may move the entries.
            entry = &colliderPresses_.back();
        }
        entry->collider = hit;
    }
    entry->seen = true;
    if (p.phase == kCanceled) entry->collider = nullptr;
    if (p.phase != kEnded) return;

    // Null if the collider was destroyed while held, and then nothing fires. The entry is emptied
    // before the callbacks run.
    Component* pressed = entry->collider.get();
    entry->collider = nullptr;
    if (!pressed) return;
    handlers_.clear();
    for (auto& c : pressed->gameObject()->components())
        if (c->type().overrides(Hook::PointerReleasedAsButton)) handlers_.emplace_back(c.get());
    for (auto& h : handlers_) {
        Component* c = h.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        rt_.Guard(c, "OnPointerReleasedAsButton", [c] { c->OnPointerReleasedAsButton(); });
    }
}

// Colours are derived afresh each frame, so a change in pressed_, the control or a group above
// shows at the next Render without any notification. Disabled wins over pressed.
void UiSystem::UpdateVisuals() {
    auto visit = [](GameObject* go, const WalkState& s) {
        for (auto& c : go->components()) {
            auto* sel = As<Selectable>(c.get(), kSelectable);
            if (!sel || !sel->enabled()) continue;
            if (Graphic* g = sel->tintTarget())
                g->tint = !(sel->interactable && s.interactable) ? sel->disabledColor
                          : sel->pressed_                         ? sel->pressedColor
                                                                  : sel->normalColor;
            if (auto* t = As<Toggle>(c.get(), kToggle); t && t->graphic)
                t->graphic->fade = t->isOn ? 1.0f : 0.0f;
        }
    };
    for (Canvas* canvas : canvases_)
        if (canvas->isActiveAndEnabled() && IsRootCanvas(canvas)) WalkCanvas(canvas, visit);
}

void UiSystem::Render() {
    SortCanvases();
    UpdateVisuals();
    // Runs on across canvases and is shared by quads and labels; restarting it per canvas would
    // give a front canvas the same numbers as those behind.
    int order = 0;
    for (Canvas* canvas : canvases_) {
        if (!canvas->isActiveAndEnabled() || !IsRootCanvas(canvas)) continue;
        const float scale = canvas->scaleFactor();
        auto visit = [&](GameObject* go, const WalkState& s) {
            for (auto& c : go->components()) {
                auto* g = As<Graphic>(c.get(), kGraphic);
                if (!g || !g->enabled()) continue;
                Color color = g->drawColor(s.alpha);
                if (color.a <= 0) continue;
                if (auto* img = As<Image>(c.get(), kImage)) {
                    OverlayQuad q;
                    q.rect = s.rect;
                    q.color = color;
                    q.sprite = img->sprite;
                    q.sliceScale = img->type == ImageType::Sliced ? scale : 0;
                    q.order = order++;
                    Overlay::Quad(q);
                } else if (auto* txt = As<Text>(c.get(), kText); txt && !txt->text.empty()) {
                    OverlayText t;
                    t.rect = s.rect;
                    // Borrows the buffer kept from the last label; without the swap back after the
                    // draw, its capacity would be lost with `t`.
                    t.text.swap(textScratch_);
                    t.text.assign(txt->text, 0, txt->drawnLength());  // no allocation in steady frames
                    // A size of 24 at scale 1.5 gives 36. A size of 1 at 0.3 rounds to 0 and is
                    // raised to 1.
                    t.fontSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(txt->fontSize) * scale)));
                    t.color = color;
                    t.align = txt->alignment;
                    t.wrap = txt->wrap;
                    t.order = order++;
                    Overlay::Text(t);
                    textScratch_.swap(t.text);
                }
            }
        };
        WalkCanvas(canvas, visit);
    }
}

bool UiSystem::ResolvePath(const std::string& path, Vec2& point, std::string& error) const {
    // For "Canvas/Menu/Play" the slash is at 6: the root is "Canvas" and Find gets "Menu/Play".
    // Without a slash, npos makes the whole path the root name.
    size_t slash = path.find('/');
    const std::string_view rootName = std::string_view(path).substr(0, slash);  // no copy: replays tap by path
    for (GameObject* go : rt_.objects()) {
        if (go->transform()->parent() || go->name() != rootName || !go->activeInHierarchy()) continue;
        Transform* t = go->transform();
        if (slash != std::string::npos) t = t->Find(std::string_view(path).substr(slash + 1));
        // Roots may share a name, so a missing child moves on to the next root. An inactive target
        // ends the search with its own error instead.
        if (!t) continue;
        if (!t->gameObject()->activeInHierarchy()) {
            error = "the object is inactive";
            return false;
        }
        Rect r = UIRect::ScreenRectOf(t->gameObject());
        point = {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
        return true;
    }
    error = "no active object at that path";
    return false;
}

// The constructor takes in canvases that are already enabled, so installing after the scene's
// objects are made works too.
UiSystem* InstallUI(Runtime& rt) {
    if (auto* s = rt.GetSystem<UiSystem>()) return s;
    return rt.AddSystem(std::make_shared<UiSystem>(rt));
}

}  // namespace glint
