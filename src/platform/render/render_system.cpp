#include "platform/render/render_system.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include <SDL.h>
#include <stb/stb_image_write.h>

#include "platform/render/camera.h"
#include "platform/render/editor_marker.h"
#include "platform/render/render_device.h"
#include "platform/render/render_texture.h"
#include "platform/render/renderer.h"
#include "platform/render/screen.h"
#include "platform/render/sprite.h"
#include "platform/render/text_cache.h"
#include "platform/scene/assets.h"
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

Uint8 Channel(float v) { return static_cast<Uint8>(mathf::Clamp01(v) * 255.0f + 0.5f); }
SDL_Color ToSDL(Color c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }

// Cameras draw in increasing depth; equal depths keep their creation order.
bool DrawsBefore(const Camera* a, const Camera* b) {
    if (a->depth != b->depth) return a->depth < b->depth;
    return a->instanceId() < b->instanceId();
}

}  // namespace

RenderSystem::RenderSystem(Runtime& rt, RenderOptions options) : rt_(rt), options_(std::move(options)) {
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
    if (device_) text_ = std::make_unique<TextCache>(*device_, options_.fontPath);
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
    for (Renderer* r : renderers_) r->listed_ = false;
    scratch_.clear();
    text_.reset();
    device_.reset();
    if (surface_) SDL_FreeSurface(surface_);
}

void RenderSystem::Add(Renderer* r) {
    if (r->listed_) return;
    r->listed_ = true;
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
    std::erase_if(scratch_, [c](const CameraScratch& s) { return s.camera.get() == c || !s.camera; });
}

void RenderSystem::QueueQuad(const OverlayQuad& q) {
    if (!device_) return;
    if (overlayCount_ == overlay_.size()) overlay_.emplace_back();
    OverlayEntry& e = overlay_[overlayCount_];
    e.order = q.order;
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
    e.text.order = t.order;
}

void RenderSystem::BeginFrame() {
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
    UpdateVisibility();
    if (rt_.editMode) DrawEditorMarkers();  // after visibility: markers are never "seen"
    if (!device_ || !drawFrames) {
        overlayCount_ = 0;
        drewThisFrame_ = false;
        return;
    }
    drewThisFrame_ = true;

    SDL_Renderer* sdl = device_->renderer();
    SetTarget(nullptr);
    SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
    SDL_RenderClear(sdl);
    sortedCameras_.assign(cameras_.begin(), cameras_.end());
    std::sort(sortedCameras_.begin(), sortedCameras_.end(), DrawsBefore);
    for (Camera* c : sortedCameras_)
        if (c->isActiveAndEnabled()) DrawCamera(*c);
    rendered_ = true;
    pendingPresent_ = options_.target == RenderOptions::Target::Window;
}

void RenderSystem::EndFrame() {
    // The overlay goes last so that every system's render step could add to it.
    if (!device_ || !rendered_ || !drewThisFrame_) return;
    DrawOverlay();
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
        if (r->visible_ && !seen) lost_.push_back(r->gameObject());
        r->visible_ = seen;
    }
    for (const Ref<GameObject>& ref : lost_) {
        GameObject* go = ref.get();
        if (!go || !go->activeInHierarchy()) continue;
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
    for (int i : picked) out.push_back(list_.items()[static_cast<size_t>(i)].renderer);
}

RenderTexture* RenderSystem::ScratchSource(Camera& camera, int w, int h) {
    for (auto& s : scratch_)
        if (s.camera.get() == &camera) {
            if (s.source->width != w || s.source->height != h) s.source = std::make_unique<RenderTexture>(w, h);
            return s.source.get();
        }
    scratch_.push_back({&camera, std::make_unique<RenderTexture>(w, h)});
    return scratch_.back().source.get();
}

bool RenderSystem::SetTarget(RenderTexture* t) {
    SDL_Texture* tex = nullptr;
    if (t && !(tex = t->Texture(*device_))) return false;
    SDL_SetRenderTarget(device_->renderer(), tex);
    return true;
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
    if (!SetTarget(into)) return;

    Rect pr = camera.pixelRect();
    SDL_Rect clip{static_cast<int>(std::lround(pr.x)), static_cast<int>(std::lround(size.y - (pr.y + pr.height))),
                  static_cast<int>(std::lround(pr.width)), static_cast<int>(std::lround(pr.height))};
    SDL_RenderSetClipRect(sdl, &clip);
    if (camera.clearFlags == CameraClearFlags::SolidColor || post) {
        SDL_Color bg = ToSDL(camera.backgroundColor);
        SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(sdl, bg.r, bg.g, bg.b, bg.a);
        SDL_RenderFillRect(sdl, &clip);
    }
    // World to target pixels, with SDL's rows running downward.
    Vec3 o = camera.WorldToScreenPoint({0, 0, 0});
    Vec3 x = camera.WorldToScreenPoint({1, 0, 0});
    Vec3 y = camera.WorldToScreenPoint({0, 1, 0});
    Affine2D m{x.x - o.x, -(x.y - o.y), y.x - o.x, -(y.y - o.y), o.x, size.y - o.y};
    PickFor(camera, picked_);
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
        if (!batchIndices_.empty() && (it.texture != tex || it.blend != blend)) Flush(tex, blend);
        tex = it.texture;
        blend = it.blend;
        int base = static_cast<int>(batchVertices_.size());
        for (int i = 0; i < it.vertexCount; ++i) {
            const DrawVertex& v = verts[static_cast<size_t>(it.firstVertex + i)];
            Vec2 px = m.Apply(v.position);
            // SDL refuses a whole batch when one texture coordinate leaves 0..1, which rounding
            // at the edge of a light's circle does (-0.0000001): clamp, the texture is clamped anyway.
            batchVertices_.push_back({{px.x, px.y}, ToSDL(v.color), {mathf::Clamp01(v.uv.x), mathf::Clamp01(v.uv.y)}});
        }
        for (int i = 0; i < it.indexCount; ++i) batchIndices_.push_back(base + idx[static_cast<size_t>(it.firstIndex + i)]);
    }
    if (!batchIndices_.empty()) Flush(tex, blend);
}

void RenderSystem::Flush(const Sprite* texture, BlendMode blend) {
    SDL_Renderer* sdl = device_->renderer();
    SDL_Texture* t = texture ? texture->Texture(*device_) : nullptr;
    if (t) SDL_SetTextureBlendMode(t, ToSDL(blend));
    else SDL_SetRenderDrawBlendMode(sdl, ToSDL(blend));
    if (SDL_RenderGeometry(sdl, t, batchVertices_.data(), static_cast<int>(batchVertices_.size()),
                           batchIndices_.data(), static_cast<int>(batchIndices_.size())) != 0 &&
        !geometryErrorLogged_) {
        geometryErrorLogged_ = true;  // once: it would repeat every frame
        Log::Error(std::string("drawing a batch failed: ") + SDL_GetError());
    }
    batchVertices_.clear();
    batchIndices_.clear();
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
        list_.Begin(nullptr, ring.get(), BlendMode::Alpha, INT_MAX, 0, mk->instanceId(), mk->gameObject()->layer());
        list_.AddQuad(p, uv, mk->color);
        list_.End();
        if (main && !mk->label.empty()) {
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
    SDL_Renderer* sdl = device_->renderer();
    SetTarget(nullptr);
    overlayOrder_.clear();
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
        const OverlayQuad& q = e.quad;
        Vec2 c{q.rect.x + q.rect.width * 0.5f, q.rect.y + q.rect.height * 0.5f};
        Vec2 h{q.rect.width * 0.5f, q.rect.height * 0.5f};
        float a = q.rotation * mathf::kDeg2Rad, cs = std::cos(a), sn = std::sin(a);
        const Vec2 corner[4] = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
        const SDL_FPoint uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        SDL_Vertex v[4];
        SDL_Color col = ToSDL(q.color);
        for (int k = 0; k < 4; ++k) {
            Vec2 p{c.x + corner[k].x * cs - corner[k].y * sn, c.y + corner[k].x * sn + corner[k].y * cs};
            v[k] = {{p.x, H - p.y}, col, uv[k]};
        }
        const int ind[6] = {0, 1, 2, 0, 2, 3};
        SDL_Texture* t = q.sprite ? q.sprite->Texture(*device_) : nullptr;
        if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        else SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(sdl, t, v, 4, ind, 6);
    }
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
    rgba.resize(static_cast<size_t>(width) * height * 4);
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
    if (auto* existing = rt.GetSystem<RenderSystem>()) return existing;
    return rt.AddSystem(std::make_shared<RenderSystem>(rt, std::move(options)));
}

}  // namespace glint
