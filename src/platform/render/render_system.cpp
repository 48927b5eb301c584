#include "platform/render/render_system.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include <SDL.h>
#include <stb/stb_image_write.h>

#include "platform/render/camera.h"
#include "platform/render/editor_marker.h"
#include "platform/render/edge_quads.h"
#include "platform/render/render_device.h"
#include "platform/render/render_stats.h"
#include "platform/render/render_texture.h"
#include "platform/render/renderer.h"
#include "platform/render/screen.h"
#include "platform/render/sprite.h"
#include "platform/render/text_cache.h"
#include "platform/scene/assets.h"
#include "platform/scene/limits.h"
#include "platform/scene/log.h"
#include "platform/scene/registry.h"

namespace glint {

namespace {

SDL_BlendMode ToSDL(BlendMode b) {
    switch (b) {
        case BlendMode::Alpha: return SDL_BLENDMODE_BLEND;
        case BlendMode::Additive: return SDL_BLENDMODE_ADD;
        case BlendMode::Multiply: return SDL_BLENDMODE_MUL;
        case BlendMode::Opaque: return SDL_BLENDMODE_NONE;
    }
    return SDL_BLENDMODE_BLEND;
}

// Adding 0.5 rounds to the nearest step instead of down: 0.5 becomes 128. Vertex colours above 1
// are cut to 255 here.
Uint8 Channel(float v) { return static_cast<Uint8>(mathf::Clamp01(v) * 255.0f + 0.5f); }
SDL_Color ToSDL(Color c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }

// How many pixels across its width and its height the sprite is drawn at, from its widest
// triangle: the lengths of the screen-space derivatives along u and v.
Vec2 TexelsAcross(const Affine2D& m, const DrawVertex& a, const DrawVertex& b, const DrawVertex& c) {
    // Solves for du and dv, the pixel steps for one whole unit of u and of v, from the two edges
    // by Cramer's rule. A quad 64 pixels wide and 32 high that shows the full texture gives 64 and
    // 32.
    Vec2 pa = m.Apply(a.position), e1 = m.Apply(b.position) - pa, e2 = m.Apply(c.position) - pa;
    Vec2 t1 = b.uv - a.uv, t2 = c.uv - a.uv;
    float det = t1.x * t2.y - t2.x * t1.y;
    // Texture coordinates on one line, or all equal, leave the steps undefined; zero is the answer
    // then.
    if (std::fabs(det) < 1e-9f) return {0, 0};
    Vec2 du = (e1 * t2.y - e2 * t1.y) * (1.0f / det);
    Vec2 dv = (e2 * t1.x - e1 * t2.x) * (1.0f / det);
    return {du.magnitude(), dv.magnitude()};
}

// Cameras draw in increasing depth; equal depths keep their creation order.
bool DrawsBefore(const Camera* a, const Camera* b) {
    if (a->depth != b->depth) return a->depth < b->depth;
    // Ids settle ties because std::sort does not keep equal elements in order.
    return a->instanceId() < b->instanceId();
}

}  // namespace

// SDL's software rasteriser keeps half pixels but sizes each triangle's box from them rounded
// down, so a pixel on the far side of a long thin triangle (a light's sliver) can fall out of
// both triangles that share its edge: dotted lines of unlit pixels along the seams. On whole
// pixels its boxes are exact and its edge tests see no ties, so neighbours share each pixel
// cleanly. A GPU's fill rule needs no such help: there the half pixel keeps motion smooth.
Vec2 RenderSystem::Snapped(Vec2 px) const {
    if (softwareRaster_) return {std::round(px.x), std::round(px.y)};
    return {std::round(px.x * 2.0f) * 0.5f, std::round(px.y * 2.0f) * 0.5f};
}

RenderSystem::RenderSystem(Runtime& rt, RenderOptions options) : rt_(rt), options_(std::move(options)) {
    lost_.reserve(32);  // filled in play (a shot leaving the view)
    SDL_Renderer* r = nullptr;
    if (options_.target == RenderOptions::Target::Offscreen) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, options_.width, options_.height, 32, SDL_PIXELFORMAT_RGBA32);
        if (surface_) r = SDL_CreateSoftwareRenderer(surface_);
        if (!r) Log::Error(std::string("offscreen renderer unavailable, drawing nothing: ") + SDL_GetError());
        else Screen::Set(options_.width, options_.height);
        if (r) device_ = std::make_unique<RenderDevice>(r, true);
    } else if (options_.target == RenderOptions::Target::Window) {
        if (!options_.renderer) Log::Error("window rendering asked for without a renderer; drawing nothing");
        else device_ = std::make_unique<RenderDevice>(options_.renderer, false);
    }
    if (device_) {
        text_ = std::make_unique<TextCache>(*device_, options_.fontPath, options_.fallbackFontPath,
                                            options_.fetchFallbackFont);
        // Only SDL's software rasteriser covers shared edges twice; a GPU's fill rule covers each
        // pixel once, and the scratch pass would cost a target switch (and a stall in WebGL) per mesh.
        SDL_RendererInfo info{};
        softwareRaster_ = SDL_GetRendererInfo(device_->renderer(), &info) != 0 ||
                          (info.flags & SDL_RENDERER_SOFTWARE) || (info.name && !std::strcmp(info.name, "software"));
    }
    // Renderers and cameras enabled before the system existed.
    std::vector<Renderer*> rs;
    rt_.FindAll(rs);
    for (Renderer* x : rs)
        if (x->isActiveAndEnabled()) Add(x);
    std::vector<Camera*> cs;
    rt_.FindAll(cs);
    for (Camera* c : cs)
        if (c->isActiveAndEnabled()) AddCamera(c);
}

RenderSystem::~RenderSystem() {
    // Renderers may outlive the system; with the flag left set, a later system's Add would skip
    // them.
    for (Renderer* r : renderers_) r->listed_ = false;
    // The order matters: the text cache was built on the device and goes before it, and the
    // device's software renderer draws into the surface, which is freed last.
    scratch_.clear();
    text_.reset();
    device_.reset();
    if (surface_) SDL_FreeSurface(surface_);
}

void RenderSystem::Add(Renderer* r) {
    if (r->listed_) return;
    r->listed_ = true;
    // Room ahead while a level builds its renderers, so those that appear in play (bursts)
    // find it.
    if (renderers_.size() == renderers_.capacity()) renderers_.reserve(2 * renderers_.size() + 64);
    renderers_.push_back(r);
}

void RenderSystem::Remove(Renderer* r) {
    if (!r->listed_) return;
    r->listed_ = false;
    std::erase(renderers_, r);
}

void RenderSystem::AddCamera(Camera* c) {
    if (std::find(cameras_.begin(), cameras_.end(), c) == cameras_.end()) cameras_.push_back(c);
}

void RenderSystem::RemoveCamera(Camera* c) {
    std::erase(cameras_, c);
    // Scratch images whose camera has since died are dropped in the same pass.
    std::erase_if(scratch_, [c](const CameraScratch& s) { return s.camera.get() == c || !s.camera; });
}

void RenderSystem::QueueQuad(const OverlayQuad& q) {
    if (!device_) return;
    // Slots are reused from frame to frame: overlayCount_, not the vector's size, says how many
    // are live, so the queue allocates only when a frame needs more than any before it.
    if (overlayCount_ == overlay_.size()) overlay_.emplace_back();
    OverlayEntry& e = overlay_[overlayCount_];
    e.order = q.order;
    // The submission number lets DrawOverlay keep entries of equal order in the sequence they were
    // queued.
    e.sequence = static_cast<int>(overlayCount_++);
    e.isText = false;
    e.quad = q;
}

void RenderSystem::QueueText(const OverlayText& t) {
    if (!device_) return;
    if (overlayCount_ == overlay_.size()) overlay_.emplace_back();
    OverlayEntry& e = overlay_[overlayCount_];
    e.order = t.order;
    e.sequence = static_cast<int>(overlayCount_++);
    e.isText = true;
    e.text.rect = t.rect;
    e.text.text = t.text;  // reuses the slot's capacity
    e.text.fontSize = t.fontSize;
    e.text.color = t.color;
    e.text.align = t.align;
    e.text.wrap = t.wrap;
    e.text.order = t.order;
}

void RenderSystem::BeginFrame() {
    // Shows the previous frame if EndFrame left it waiting, before anything of the new one is
    // drawn.
    if (pendingPresent_) Present();
}

void RenderSystem::Present() {
    pendingPresent_ = false;
    if (device_ && options_.target == RenderOptions::Target::Window) SDL_RenderPresent(device_->renderer());
}

// --- the frame -------------------------------------------------------------------------------

void RenderSystem::Render() {
    list_.Clear();
    for (Renderer* r : renderers_) {
        if (!r->isActiveAndEnabled()) continue;
        rt_.Guard(r, "render", [&] { r->Build(list_); });
    }
    // A level's first frame makes the list room to grow into: twice what it draws plus a
    // thousand quads (particles of bursts to come), so play does not grow it.
    if (rt_.scenes().loadCount() != roomForLoad_) {
        roomForLoad_ = rt_.scenes().loadCount();
        list_.Reserve(list_.items().size() + 256, list_.vertices().size() + 4096, list_.indices().size() + 6144);
    }
    UpdateVisibility();
    if (rt_.editMode) DrawEditorMarkers();  // after visibility: markers are never "seen"
    if (!device_ || !drawFrames) {
        overlayCount_ = 0;
        drewThisFrame_ = false;
        return;
    }
    drewThisFrame_ = true;
    edges_.BeginFrame();

    SetTarget(nullptr);
    sortedCameras_.assign(cameras_.begin(), cameras_.end());
    std::sort(sortedCameras_.begin(), sortedCameras_.end(), DrawsBefore);
    // What no camera covers (a window's letterbox bars) takes the first camera's background, so
    // the bars continue the game's field instead of framing it in black.
    SDL_Color bars{0, 0, 0, 255};
    for (Camera* c : sortedCameras_)
        if (c->isActiveAndEnabled()) {
            bars = ToSDL(c->backgroundColor);
            break;
        }
    // Cleared by the first camera, unless what it draws first covers the whole screen.
    clearColor_ = Color{bars.r / 255.0f, bars.g / 255.0f, bars.b / 255.0f, 1};
    pendingClear_ = true;
    // A level on its way out fades to the same colour, which the next one fades in from.
    cover_ = rt_.scenes().fadeOut();
    for (Camera* c : sortedCameras_)
        if (c->isActiveAndEnabled()) DrawCamera(*c);
    if (pendingClear_) ClearScreen();
    rendered_ = true;
    pendingPresent_ = options_.target == RenderOptions::Target::Window;
}

void RenderSystem::EndFrame() {
    // The overlay goes last so that every system's render step could add to it.
    if (!device_ || !rendered_ || !drewThisFrame_) return;
    DrawOverlay();
    if (cover_ > 0) DrawCover();
    overlayCount_ = 0;
    text_->EndFrame();
    if (options_.presentAtEndOfFrame && pendingPresent_) Present();
}

void RenderSystem::UpdateVisibility() {
    views_.clear();
    for (Camera* c : cameras_) {
        if (!c->isActiveAndEnabled()) continue;
        CameraView v;
        c->RotatedViewBounds(v.min, v.max);
        v.mask = c->cullingMask.value;
        views_.push_back(v);
    }
    const auto& items = list_.items();
    size_t j = 0;
    for (Renderer* r : renderers_) {
        bool seen = false;
        if (j < items.size() && items[j].renderer == r) {
            const DrawItem& it = items[j++];
            for (const CameraView& v : views_) {
                bool inMask = (v.mask >> (it.objectLayer & 31)) & 1u;
                if (inMask && it.bounds.min.x <= v.max.x && it.bounds.max.x >= v.min.x && it.bounds.min.y <= v.max.y &&
                    it.bounds.max.y >= v.min.y) {
                    seen = true;
                    break;
                }
            }
        }
        if (r->visible_ && !seen && std::find(lost_.begin(), lost_.end(), Ref<GameObject>(r->gameObject())) == lost_.end())
            lost_.push_back(r->gameObject());
        r->visible_ = seen;
    }
    // An object leaves the view once, when the last of its renderers does: a projectile drawn
    // by two renderers reported its loss twice (two reloads, two loss sounds).
    auto stillSeen = [](GameObject* go) {
        for (auto& c : go->components())
            if (auto* r = dynamic_cast<Renderer*>(c.get()); r && r->visible_ && r->isActiveAndEnabled()) return true;
        return false;
    };
    for (const Ref<GameObject>& ref : lost_) {
        GameObject* go = ref.get();
        if (!go || !go->activeInHierarchy() || stillSeen(go)) continue;
        for (size_t i = 0; i < go->components().size(); ++i) {
            Component* c = go->components()[i].get();
            if (!c->type().overrides(Hook::BecameInvisible) || !c->isActiveAndEnabled()) continue;
            if (!rt_.ShouldCall(c)) continue;
            rt_.Guard(c, "became invisible", [c] { c->OnBecameInvisible(); });
        }
    }
    lost_.clear();
}

void RenderSystem::PickFor(const Camera& camera, std::vector<int>& out) const {
    out.clear();
    Vec2 lo, hi;
    camera.RotatedViewBounds(lo, hi);
    // The false marks the box as not empty; Intersects rejects empty boxes.
    Bounds2D view{lo, hi, false};
    const auto& items = list_.items();
    for (size_t i = 0; i < items.size(); ++i)
        if (camera.cullingMask.Contains(items[i].objectLayer) && items[i].bounds.Intersects(view))
            out.push_back(static_cast<int>(i));
    list_.Sort(out);
}

void RenderSystem::DrawOrder(const Camera& camera, std::vector<const Renderer*>& out) const {
    std::vector<int> picked;
    PickFor(camera, picked);
    out.clear();
    // Editor markers are added to the list with a null renderer, so in edit mode the result can
    // hold nullptr.
    for (int i : picked) out.push_back(list_.items()[static_cast<size_t>(i)].renderer);
}

RenderTexture* RenderSystem::ScratchSource(Camera& camera, int w, int h) {
    for (auto& s : scratch_)
        if (s.camera.get() == &camera) {
            // Each camera keeps its image between frames, and only a change of size replaces it.
            // The returned pointer survives growth of scratch_, since the vector moves the owners
            // and not the images.
            if (s.source->width != w || s.source->height != h) s.source = std::make_unique<RenderTexture>(w, h);
            return s.source.get();
        }
    scratch_.push_back({&camera, std::make_unique<RenderTexture>(w, h)});
    return scratch_.back().source.get();
}

bool RenderSystem::SetTarget(RenderTexture* t) {
    SDL_Texture* tex = nullptr;
    // A null t selects the default target, the window or the offscreen surface. When t has no
    // texture on this device the previous target stays in place, so callers must stop on false.
    if (t && !(tex = t->Texture(*device_))) return false;
    SDL_SetRenderTarget(device_->renderer(), tex);
    return true;
}

void RenderSystem::ClearScreen() {
    pendingClear_ = false;
    SDL_Renderer* sdl = device_->renderer();
    SetTarget(nullptr);
    const SDL_Color c = ToSDL(clearColor_);
    SDL_SetRenderDrawColor(sdl, c.r, c.g, c.b, 255);
    SDL_RenderClear(sdl);
    ++RenderStats::Now().drawCalls;
}

// The screen holds no letterbox bars: the game's logical screen fills the output.
bool RenderSystem::FillsOutput() const {
    SDL_Renderer* sdl = device_->renderer();
    int lw = 0, lh = 0, ow = 0, oh = 0;
    SDL_RenderGetLogicalSize(sdl, &lw, &lh);
    if (lw <= 0 || lh <= 0) return true;
    if (SDL_GetRendererOutputSize(sdl, &ow, &oh) != 0) return false;
    return static_cast<int64_t>(ow) * lh == static_cast<int64_t>(oh) * lw;
}

// The first of the camera's picked items is opaque over the whole of its view.
bool RenderSystem::FirstItemCovers(const Camera& camera) const {
    if (picked_.empty()) return false;
    const DrawItem& first = list_.items()[static_cast<size_t>(picked_.front())];
    if (!first.fillsBounds) return false;
    Vec2 lo, hi;
    camera.RotatedViewBounds(lo, hi);
    return first.bounds.min.x <= lo.x && first.bounds.min.y <= lo.y && first.bounds.max.x >= hi.x &&
           first.bounds.max.y >= hi.y;
}

void RenderSystem::DrawCamera(Camera& camera) {
    SDL_Renderer* sdl = device_->renderer();
    CameraCallbacks* post = nullptr;
    for (size_t i = 0; i < camera.gameObject()->components().size(); ++i) {
        Component* c = camera.gameObject()->components()[i].get();
        auto* cb = dynamic_cast<CameraCallbacks*>(c);
        if (!cb || !c->isActiveAndEnabled()) continue;
        rt_.Guard(c, "camera pre-render", [&] { cb->OnPreRender(camera); });
        if (!post && cb->wantsRenderImage()) post = cb;
    }
    RenderTexture* target = camera.targetTexture.get();
    Vec2 size = camera.targetSize();
    RenderTexture* into = post ? ScratchSource(camera, static_cast<int>(size.x), static_cast<int>(size.y)) : target;
    Rect pr = camera.pixelRect();
    SDL_Rect clip{static_cast<int>(std::lround(pr.x)), static_cast<int>(std::lround(size.y - (pr.y + pr.height))),
                  static_cast<int>(std::lround(pr.width)), static_cast<int>(std::lround(pr.height))};
    const bool wholeScreen = !into && clip.x <= 0 && clip.y <= 0 && clip.x + clip.w >= static_cast<int>(size.x) &&
                             clip.y + clip.h >= static_cast<int>(size.y);
    // Nothing is cleared that an opaque first item (the level's field) paints over anyway: in a
    // browser each full-screen pass is a good share of the frame.
    PickFor(camera, picked_);
    bool covered = FirstItemCovers(camera);
    const bool bg = camera.clearFlags == CameraClearFlags::SolidColor || post;
    if (pendingClear_) {
        const SDL_Color own = ToSDL(camera.backgroundColor), cleared = ToSDL(clearColor_);
        if (!(wholeScreen && covered && FillsOutput())) {
            ClearScreen();
            // The clear was this camera's background already: no second pass for it.
            if (wholeScreen && bg && own.r == cleared.r && own.g == cleared.g && own.b == cleared.b && own.a == 255)
                covered = true;
        }
        pendingClear_ = false;
    }
    if (!SetTarget(into)) return;

    SDL_RenderSetClipRect(sdl, &clip);
    target_ = into;
    targetWidth_ = static_cast<int>(size.x);
    targetHeight_ = static_cast<int>(size.y);
    clip_ = {clip.x, clip.y, clip.w, clip.h};
    if (bg && !covered) {
        SDL_Color c = ToSDL(camera.backgroundColor);
        SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(sdl, c.r, c.g, c.b, c.a);
        SDL_RenderFillRect(sdl, &clip);
        ++RenderStats::Now().drawCalls;
    }
    // World to target pixels, with SDL's rows running downward.
    Vec3 o = camera.WorldToScreenPoint({0, 0, 0});
    Vec3 x = camera.WorldToScreenPoint({1, 0, 0});
    Vec3 y = camera.WorldToScreenPoint({0, 1, 0});
    Affine2D m{x.x - o.x, -(x.y - o.y), y.x - o.x, -(y.y - o.y), o.x, size.y - o.y};
    DrawItems(picked_, m);
    SDL_RenderSetClipRect(sdl, nullptr);

    if (post) {
        Component* c = dynamic_cast<Component*>(post);
        rt_.Guard(c, "camera post step", [&] { post->OnRenderImage(camera, into, camera.targetTexture.get()); });
    }
}

void RenderSystem::DrawItems(const std::vector<int>& picked, const Affine2D& m) {
    const auto& items = list_.items();
    const auto& verts = list_.vertices();
    const auto& idx = list_.indices();
    batchVertices_.clear();
    batchIndices_.clear();
    const Sprite* tex = nullptr;
    BlendMode blend = BlendMode::Alpha;
    for (int p : picked) {
        const DrawItem& it = items[static_cast<size_t>(p)];
        const Sprite* level = it.texture;
        // A flat quad turned off the grid: drawn grown, through a painting of its outline.
        const Sprite* edged = nullptr;
        Vec2 grown[4], grownUV[4];
        if (level && level->flat() && it.vertexCount == 4 && (it.blend == BlendMode::Alpha || it.blend == BlendMode::Opaque)) {
            Vec2 corners[4];
            for (int i = 0; i < 4; ++i) corners[i] = m.Apply(verts[static_cast<size_t>(it.firstVertex + i)].position);
            edged = edges_.Grow(corners, grown, grownUV);
        }
        if (edged) {
            level = edged;
        } else if (level && it.indexCount >= 3) {
            // Measured on the item's widest triangle in texture space: a fan may start with a sliver.
            const int* t = &idx[static_cast<size_t>(it.firstIndex)];
            const DrawVertex* v = &verts[static_cast<size_t>(it.firstVertex)];
            int best = 0;
            float bestArea = -1;
            for (int k = 0; k + 2 < it.indexCount; k += 3) {
                Vec2 t1 = v[t[k + 1]].uv - v[t[k]].uv, t2 = v[t[k + 2]].uv - v[t[k]].uv;
                float area = std::fabs(t1.x * t2.y - t2.x * t1.y);
                if (area > bestArea) bestArea = area, best = k;
            }
            level = &level->AtResolution(TexelsAcross(m, v[t[best]], v[t[best + 1]], v[t[best + 2]]));
        }
        const bool oneSurface = it.oneSurface && softwareRaster_;
        const BlendMode itemBlend = edged ? BlendMode::Alpha : it.blend;  // an outline's ramp blends
        if (!batchIndices_.empty() && (level != tex || itemBlend != blend || oneSurface)) Flush(tex, blend);
        tex = level;
        blend = itemBlend;
        int base = static_cast<int>(batchVertices_.size());
        bool inside = true;
        for (int i = 0; i < it.vertexCount; ++i) {
            const DrawVertex& v = verts[static_cast<size_t>(it.firstVertex + i)];
            Vec2 px = Snapped(edged ? grown[i] : m.Apply(v.position));
            // The painting follows the snapped corner, so the outline stays where it is.
            Vec2 uv = edged ? edges_.UV(px, softwareRaster_) : v.uv;
            inside = inside && limits::Within(px.x, limits::kMaxDrawnPixels) && limits::Within(px.y, limits::kMaxDrawnPixels);
            // SDL refuses a whole batch when one texture coordinate leaves 0..1, which rounding
            // at the edge of a light's circle does (-0.0000001): clamp, the texture is clamped anyway.
            batchVertices_.push_back({{px.x, px.y}, ToSDL(v.color), {mathf::Clamp01(uv.x), mathf::Clamp01(uv.y)}});
        }
        if (inside) {
            for (int i = 0; i < it.indexCount; ++i) batchIndices_.push_back(base + idx[static_cast<size_t>(it.firstIndex + i)]);
        } else {
            // Far larger than any view (a sprite of kilometres): clipped before SDL, whose
            // rasteriser overflows on such coordinates.
            ClipToDrawable(base, &idx[static_cast<size_t>(it.firstIndex)], it.indexCount);
        }
        if (oneSurface) FlushOneSurface(tex, blend);
    }
    if (!batchIndices_.empty()) Flush(tex, blend);
}

namespace {
// Where the edge a-b crosses a clipping line at signed distances da and db. Worked out from the
// same end whichever way round the edge is walked, so the two triangles that share it get the
// very same point and stay joined once their corners are snapped.
SDL_Vertex CutPoint(const SDL_Vertex& a, const SDL_Vertex& b, float da, float db) {
    const bool swap = b.position.x < a.position.x || (b.position.x == a.position.x && b.position.y < a.position.y);
    const SDL_Vertex& p = swap ? b : a;
    const SDL_Vertex& q = swap ? a : b;
    const float t = swap ? db / (db - da) : da / (da - db);
    auto mix = [t](Uint8 x, Uint8 y) { return static_cast<Uint8>(std::lround(x + (static_cast<float>(y) - x) * t)); };
    return {{p.position.x + (q.position.x - p.position.x) * t, p.position.y + (q.position.y - p.position.y) * t},
            {mix(p.color.r, q.color.r), mix(p.color.g, q.color.g), mix(p.color.b, q.color.b), mix(p.color.a, q.color.a)},
            {p.tex_coord.x + (q.tex_coord.x - p.tex_coord.x) * t, p.tex_coord.y + (q.tex_coord.y - p.tex_coord.y) * t}};
}
}  // namespace

// The triangles of the vertices from `base` on, each cut to the target's viewport with a margin
// (small triangles keep the rasteriser exact), as fans appended to the batch. A triangle with a
// corner that is not a number is dropped.
void RenderSystem::ClipToDrawable(int base, const int* indices, int count) {
    SDL_Rect vp{0, 0, 0, 0};
    SDL_RenderGetViewport(device_->renderer(), &vp);
    constexpr float kMargin = 64;
    const float lo[2] = {-kMargin, -kMargin};
    const float hi[2] = {vp.w > 0 ? static_cast<float>(vp.w) + kMargin : limits::kMaxDrawnPixels,
                         vp.h > 0 ? static_cast<float>(vp.h) + kMargin : limits::kMaxDrawnPixels};
    std::vector<SDL_Vertex> poly, next;
    for (int k = 0; k + 2 < count; k += 3) {
        poly.clear();
        bool finite = true;
        for (int j = 0; j < 3; ++j) {
            const SDL_Vertex& v = batchVertices_[static_cast<size_t>(base + indices[k + j])];
            finite = finite && std::isfinite(v.position.x) && std::isfinite(v.position.y);
            poly.push_back(v);
        }
        if (!finite) continue;
        // Sutherland-Hodgman against x >= lo, x <= hi, then the same for y.
        for (int plane = 0; plane < 4 && !poly.empty(); ++plane) {
            const int axis = plane / 2;
            auto side = [&](const SDL_Vertex& v) {
                float c = axis == 0 ? v.position.x : v.position.y;
                return (plane % 2 == 0) ? c - lo[axis] : hi[axis] - c;  // >= 0 inside
            };
            next.clear();
            for (size_t i = 0; i < poly.size(); ++i) {
                const SDL_Vertex& p = poly[i];
                const SDL_Vertex& q = poly[(i + 1) % poly.size()];
                float sp = side(p), sq = side(q);
                if (sp >= 0) next.push_back(p);
                if ((sp >= 0) != (sq >= 0)) next.push_back(CutPoint(p, q, sp, sq));
            }
            poly.swap(next);
        }
        if (poly.size() < 3) continue;
        const int first = static_cast<int>(batchVertices_.size());
        for (SDL_Vertex& v : poly) {
            const Vec2 p = Snapped({v.position.x, v.position.y});
            v.position = {p.x, p.y};
        }
        batchVertices_.insert(batchVertices_.end(), poly.begin(), poly.end());
        for (size_t i = 1; i + 1 < poly.size(); ++i) {
            batchIndices_.push_back(first);
            batchIndices_.push_back(first + static_cast<int>(i));
            batchIndices_.push_back(first + static_cast<int>(i) + 1);
        }
    }
}

void RenderSystem::Flush(const Sprite* texture, BlendMode blend) {
    SDL_Renderer* sdl = device_->renderer();
    SDL_Texture* t = texture ? texture->Texture(*device_) : nullptr;
    if (t) SDL_SetTextureBlendMode(t, ToSDL(blend));
    else SDL_SetRenderDrawBlendMode(sdl, ToSDL(blend));
    ++RenderStats::Now().drawCalls;
    if (SDL_RenderGeometry(sdl, t, batchVertices_.data(), static_cast<int>(batchVertices_.size()),
                           batchIndices_.data(), static_cast<int>(batchIndices_.size())) != 0 &&
        !geometryErrorLogged_) {
        geometryErrorLogged_ = true;  // once: it would repeat every frame
        Log::Error(std::string("drawing a batch failed: ") + SDL_GetError());
    }
    batchVertices_.clear();
    batchIndices_.clear();
}

// Even with snapped vertices the software rasteriser covers some pixels of a shared edge twice
// (long slivers along shadow edges show it most), which an additive light turns into bright
// dashes. Drawn without blending into a scratch image, a twice-covered pixel is written twice
// with the same value; the scratch then blends onto the target once.
void RenderSystem::FlushOneSurface(const Sprite* texture, BlendMode blend) {
    SDL_Renderer* sdl = device_->renderer();
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const SDL_Vertex& v : batchVertices_) {
        x0 = std::min(x0, v.position.x), x1 = std::max(x1, v.position.x);
        y0 = std::min(y0, v.position.y), y1 = std::max(y1, v.position.y);
    }
    SDL_Rect box{static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)), 0, 0};
    box.w = static_cast<int>(std::ceil(x1)) - box.x + 1;
    box.h = static_cast<int>(std::ceil(y1)) - box.y + 1;
    const SDL_Rect clip{clip_.x, clip_.y, clip_.w, clip_.h};
    SDL_Rect r;
    if (!SDL_IntersectRect(&box, &clip, &r)) {
        batchVertices_.clear();
        batchIndices_.clear();
        return;
    }
    if (!surfaceScratch_ || surfaceScratch_->width != targetWidth_ || surfaceScratch_->height != targetHeight_)
        surfaceScratch_ = std::make_unique<RenderTexture>(targetWidth_, targetHeight_);
    SDL_Texture* scratch = surfaceScratch_->Texture(*device_);
    if (!scratch) return Flush(texture, blend);
    // The software renderer crashes drawing into a texture past its edges: clip to the box first.
    ClipBatchTo(static_cast<float>(r.x - 1), static_cast<float>(r.y - 1), static_cast<float>(r.x + r.w + 1),
                static_cast<float>(r.y + r.h + 1));
    SDL_SetRenderTarget(sdl, scratch);
    SDL_RenderSetClipRect(sdl, &r);
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(sdl, 0, 0, 0, 0);
    SDL_RenderFillRect(sdl, &r);
    ++RenderStats::Now().drawCalls;
    Flush(texture, BlendMode::Opaque);
    SetTarget(target_);
    SDL_RenderSetClipRect(sdl, &clip);
    SDL_SetTextureBlendMode(scratch, ToSDL(blend));
    SDL_RenderCopy(sdl, scratch, &r, &r);
    ++RenderStats::Now().drawCalls;
}


// Each triangle of the batch clipped to the box (Sutherland-Hodgman, one side at a time) and
// fanned again; texture coordinates and colours follow along the cut edges.
void RenderSystem::ClipBatchTo(float x0, float y0, float x1, float y1) {
    clipVertices_.clear();
    clipIndices_.clear();
    SDL_Vertex poly[16], next[16];
    for (size_t t = 0; t + 2 < batchIndices_.size(); t += 3) {
        int n = 3;
        for (int k = 0; k < 3; ++k) poly[k] = batchVertices_[static_cast<size_t>(batchIndices_[t + static_cast<size_t>(k)])];
        for (int side = 0; side < 4 && n > 0; ++side) {
            auto inside = [&](const SDL_Vertex& v) {
                switch (side) {
                    case 0: return v.position.x - x0;
                    case 1: return x1 - v.position.x;
                    case 2: return v.position.y - y0;
                    default: return y1 - v.position.y;
                }
            };
            int m = 0;
            for (int i = 0; i < n; ++i) {
                const SDL_Vertex& a = poly[i];
                const SDL_Vertex& b = poly[(i + 1) % n];
                const float da = inside(a), db = inside(b);
                if (da >= 0) next[m++] = a;
                if ((da >= 0) != (db >= 0)) next[m++] = CutPoint(a, b, da, db);
            }
            n = m;
            std::copy(next, next + n, poly);
        }
        if (n < 3) continue;
        for (int i = 0; i < n; ++i) {
            const Vec2 p = Snapped({poly[i].position.x, poly[i].position.y});
            poly[i].position = {p.x, p.y};
        }
        const int base = static_cast<int>(clipVertices_.size());
        clipVertices_.insert(clipVertices_.end(), poly, poly + n);
        for (int i = 1; i + 1 < n; ++i) clipIndices_.insert(clipIndices_.end(), {base, base + i, base + i + 1});
    }
    batchVertices_.swap(clipVertices_);
    batchIndices_.swap(clipIndices_);
}

void RenderSystem::DrawEditorMarkers() {
    markers_.clear();
    rt_.FindAll(markers_);
    auto ring = Assets::Get<Sprite>("ring");
    Camera* main = Camera::main();
    for (EditorMarker* mk : markers_) {
        if (!mk->isActiveAndEnabled()) continue;
        Vec2 c = mk->transform()->position().xy();
        float h = mk->size * 0.5f;
        const Vec2 p[4] = {c + Vec2{-h, -h}, c + Vec2{h, -h}, c + Vec2{h, h}, c + Vec2{-h, h}};
        const Vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        // No renderer stands behind a marker, hence the null. INT_MAX is the highest layer order
        // an item can have.
        list_.Begin(nullptr, ring.get(), BlendMode::Alpha, INT_MAX, 0, mk->instanceId(), mk->gameObject()->layer());
        list_.AddQuad(p, uv, mk->color);
        list_.End();
        if (main && !mk->label.empty()) {
            // The label goes through the overlay queue in screen pixels: a box 200 wide, centred
            // over the ring's top edge, with the text at its bottom. It needs a main camera for
            // the projection.
            Vec3 s = main->WorldToScreenPoint({c.x, c.y + h, 0});
            OverlayText t;
            t.rect = {s.x - 100, s.y, 200, 24};
            t.text = mk->label;
            t.fontSize = 16;
            t.color = mk->color;
            t.align = TextAlign::LowerCenter;
            QueueText(t);
        }
    }
}

void RenderSystem::DrawOverlay() {
    if (overlayCount_ == 0) return;
    // Cameras and post steps can leave a texture as the target.
    SetTarget(nullptr);
    overlayOrder_.clear();
    // Indices are sorted instead of entries, so the slots and the strings they hold stay in place.
    for (size_t i = 0; i < overlayCount_; ++i) overlayOrder_.push_back(static_cast<int>(i));
    std::sort(overlayOrder_.begin(), overlayOrder_.end(), [this](int a, int b) {
        const OverlayEntry& x = overlay_[static_cast<size_t>(a)];
        const OverlayEntry& y = overlay_[static_cast<size_t>(b)];
        return x.order != y.order ? x.order < y.order : x.sequence < y.sequence;
    });
    const float H = static_cast<float>(Screen::height);
    for (int i : overlayOrder_) {
        const OverlayEntry& e = overlay_[static_cast<size_t>(i)];
        if (e.isText) {
            text_->Draw(e.text, Screen::height);
            continue;
        }
        DrawOverlayQuad(e.quad, H);
    }
}

// Over everything, the overlay too: the whole screen in the field's colour at the fade's alpha.
void RenderSystem::DrawCover() {
    SetTarget(nullptr);
    SDL_Renderer* sdl = device_->renderer();
    SDL_RenderSetClipRect(sdl, nullptr);
    const SDL_Color c = ToSDL(Color{clearColor_.r, clearColor_.g, clearColor_.b, cover_});
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(sdl, c.r, c.g, c.b, c.a);
    SDL_RenderFillRect(sdl, nullptr);
    ++RenderStats::Now().drawCalls;
}

void RenderSystem::DrawOverlayQuad(const OverlayQuad& q, float screenHeight) {
    SDL_Renderer* sdl = device_->renderer();
    const Vec2 c{q.rect.x + q.rect.width * 0.5f, q.rect.y + q.rect.height * 0.5f};
    const float a = q.rotation * mathf::kDeg2Rad, cs = std::cos(a), sn = std::sin(a);
    // A grid of 2 x 2 corners (plain) or 4 x 4 (nine-sliced): corners keep the border's size,
    // clamped to half the rectangle so that a short one becomes a pill rather than overlapping.
    float xs[4] = {0, 0, q.rect.width, q.rect.width}, ys[4] = {0, 0, q.rect.height, q.rect.height};
    float us[4] = {0, 0, 1, 1}, vs[4] = {1, 1, 0, 0};
    int n = 2;
    const Sprite* sprite = q.sprite.get();
    Vec2 texels{q.rect.width, q.rect.height};
    if (sprite && q.sliceScale > 0 && sprite->sliceBorder() > 0) {
        const float b = sprite->sliceBorder();
        const float corner = std::min({b * q.sliceScale, q.rect.width * 0.5f, q.rect.height * 0.5f});
        const float bu = b / static_cast<float>(sprite->width()), bv = b / static_cast<float>(sprite->height());
        xs[1] = ys[1] = corner;
        xs[2] = q.rect.width - corner;
        ys[2] = q.rect.height - corner;
        us[1] = bu, us[2] = 1 - bu;
        vs[1] = 1 - bv, vs[2] = bv;
        n = 4;
        texels = Vec2{static_cast<float>(sprite->width()), static_cast<float>(sprite->height())} * (corner / b);
    } else {
        xs[1] = xs[3], ys[1] = ys[3], us[1] = us[3], vs[1] = vs[3];
    }
    SDL_Vertex v[16];
    const SDL_Color col = ToSDL(q.color);
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            Vec2 d{xs[i] - q.rect.width * 0.5f, ys[j] - q.rect.height * 0.5f};
            Vec2 p{c.x + d.x * cs - d.y * sn, c.y + d.x * sn + d.y * cs};
            v[j * n + i] = {{p.x, screenHeight - p.y}, col, {us[i], vs[j]}};
        }
    int ind[54];
    int k = 0;
    for (int j = 0; j + 1 < n; ++j)
        for (int i = 0; i + 1 < n; ++i) {
            const int o = j * n + i;
            for (int t : {o, o + 1, o + n + 1, o, o + n + 1, o + n}) ind[k++] = t;
        }
    SDL_Texture* t = sprite ? sprite->AtResolution(texels).Texture(*device_) : nullptr;
    if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    else SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(sdl, t, v, n * n, ind, k);
    ++RenderStats::Now().drawCalls;
}

// --- images --------------------------------------------------------------------------------------

bool RenderSystem::Blit(RenderTexture* src, RenderTexture* dst, const Material* material) {
    if (!device_) return false;
    if (!src || src == dst) {
        Log::Error(src ? "blit: a render texture cannot be copied onto itself" : "blit: no source image");
        return false;
    }
    SDL_Texture* s = src->Texture(*device_);
    if (!s || !SetTarget(dst)) return false;
    SDL_Renderer* sdl = device_->renderer();
    Color tint = material ? material->color : Color::White();
    SDL_SetTextureBlendMode(s, material ? ToSDL(material->blend) : SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(s, Channel(tint.r), Channel(tint.g), Channel(tint.b));
    SDL_SetTextureAlphaMod(s, Channel(tint.a));
    SDL_RenderSetClipRect(sdl, nullptr);
    SDL_RenderCopy(sdl, s, nullptr, nullptr);
    ++RenderStats::Now().drawCalls;
    SDL_SetTextureColorMod(s, 255, 255, 255);
    SDL_SetTextureAlphaMod(s, 255);
    return true;
}

bool RenderSystem::ReadPixels(RenderTexture* from, std::vector<uint8_t>& rgba, int& width, int& height) {
    if (!device_) {
        Log::Error("nothing to read: the runtime renders without a drawing target");
        return false;
    }
    if (!SetTarget(from)) return false;
    SDL_Renderer* sdl = device_->renderer();
    if (from) {
        width = from->width;
        height = from->height;
    } else if (SDL_GetRendererOutputSize(sdl, &width, &height) != 0) {
        return false;
    }
    // The cast comes first so that the product is computed in size_t and not in int.
    rgba.resize(static_cast<size_t>(width) * height * 4);
    // RGBA32 means the bytes r, g, b, a in memory on any machine, the layout WritePNG passes on
    // with rows of width * 4 bytes.
    bool ok = SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4) == 0;
    if (!ok) Log::Error(std::string("could not read the image back: ") + SDL_GetError());
    SetTarget(nullptr);
    return ok;
}

bool RenderSystem::WritePNG(const std::string& path) {
    if (!rendered_) {
        Log::Error("no frame has been rendered yet", path);
        return false;
    }
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    if (!ReadPixels(nullptr, px, w, h)) return false;
    if (!stbi_write_png(path.c_str(), w, h, 4, px.data(), w * 4)) {
        Log::Error("could not write the screenshot", path);
        return false;
    }
    return true;
}

RenderSystem* InstallRender(Runtime& rt, RenderOptions options) {
    // A runtime that already has a render system keeps it, and the options passed here are
    // ignored.
    if (auto* existing = rt.GetSystem<RenderSystem>()) return existing;
    return rt.AddSystem(std::make_shared<RenderSystem>(rt, std::move(options)));
}

}  // namespace glint
