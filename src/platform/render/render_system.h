#pragma once
// The renderer of a runtime. Every frame, after the late updates: builds the world geometry of
// each active renderer, works out which renderers some camera sees (a renderer that was seen and
// is seen by no camera any more raises the became-invisible moment on its object), then lets
// each camera draw its sorted share into its target, in depth order. The overlay queued during
// the frame is drawn above it all when the frame ends. Without a drawing target only the visibility work runs.
#include <memory>
#include <functional>
#include <string>
#include <vector>

#include "platform/render/draw_list.h"
#include "platform/render/edge_quads.h"
#include "platform/render/overlay.h"
#include "platform/render/screen.h"
#include "platform/scene/object.h"
#include "platform/scene/runtime.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Vertex;

namespace glint {

class Camera;
class RenderDevice;
class RenderTexture;
class Renderer;
class TextCache;

// What one runtime renders into: nothing (headless), an offscreen image, or the app's window.
struct RenderOptions {
    enum class Target { None, Offscreen, Window };
    Target target = Target::None;
    int width = Screen::kDefaultWidth, height = Screen::kDefaultHeight;  // offscreen image size; becomes the screen size
    SDL_Renderer* renderer = nullptr;  // Window: the app's renderer, not owned
    std::string fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    // A font for strings with a character `fontPath` lacks (a subset font ships only the
    // characters the game shows); none: such characters show as the font's missing-glyph box.
    std::string fallbackFontPath;
    // Called once when a string first needs the fallback font and its file is not there yet (a
    // page fetches it then; the string is drawn in the main font until the file has come);
    // none: the file is read where it is, or reported missing.
    std::function<void()> fetchFallbackFont;
    // A page shows the canvas as it is when the frame's callback returns: present then, not at
    // the next frame's start.
    bool presentAtEndOfFrame = false;

    static RenderOptions Headless() { return {}; }  // no drawing; culling and visibility still run
    static RenderOptions Offscreen(int w, int h) {  // drawn in memory at w x h pixels (screenshots)
        RenderOptions o;
        o.target = Target::Offscreen;
        o.width = w;
        o.height = h;
        return o;
    }
    static RenderOptions Window(SDL_Renderer* r) {  // drawn with the app's renderer, which outlives the runtime
        RenderOptions o;
        o.target = Target::Window;
        o.renderer = r;
        return o;
    }
};

// One per runtime (InstallRender): the draw list of every renderer, the cameras and the device.
class RenderSystem : public RuntimeSystem {
public:
    RenderSystem(Runtime& rt, RenderOptions options);  // a device that cannot be made is logged; the system then draws nothing
    ~RenderSystem() override;

    void BeginFrame() override;  // shows the previous frame in a window
    void Render() override;  // culls, then every camera draws its renderers in sorting order
    void EndFrame() override;    // draws the overlay queued during the frame

    bool drawing() const { return device_ != nullptr; }  // a device exists (offscreen or window)
    const std::vector<Camera*>& cameras() const { return cameras_; }  // the enabled cameras, in the order they were enabled
    // Headless runs that only want a few screenshots skip drawing the other frames (culling and
    // the became-invisible moment still run every frame).
    bool drawFrames = true;
    RenderDevice* device() const { return device_.get(); }  // owned here; null when not drawing
    void Present();  // window only; the frame loop calls it at the next frame's start

    // Screenshot of the last rendered frame.
    bool WritePNG(const std::string& path);
    // RGBA rows from the top; `from` none reads the screen.
    bool ReadPixels(RenderTexture* from, std::vector<uint8_t>& rgba, int& width, int& height);

    // The renderers `camera` drew in the last frame, in drawing order.
    void DrawOrder(const Camera& camera, std::vector<const Renderer*>& out) const;
    const DrawList& frameGeometry() const { return list_; }  // the last frame's draw list

    // Draws `src` over the whole of `dst` (none: the screen) through `material` (none: a copy).
    bool Blit(RenderTexture* src, RenderTexture* dst, const Material* material);

    // --- used by components -----------------------------------------------------------------
    // Registration while enabled (not owned).
    void Add(Renderer* r);
    void Remove(Renderer* r);
    void AddCamera(Camera* c);
    void RemoveCamera(Camera* c);
    void QueueQuad(const OverlayQuad& q);  // drawn over everything at this frame's end, then forgotten
    void QueueText(const OverlayText& t);  // the same for text

private:
    struct CameraScratch {
        Ref<Camera> camera;
        std::unique_ptr<RenderTexture> source;  // the camera's image before its post step
    };
    struct OverlayEntry {
        int order = 0;
        int sequence = 0;
        bool isText = false;
        OverlayQuad quad;
        OverlayText text;
    };

    void UpdateVisibility();
    void DrawCamera(Camera& camera);
    void DrawItems(const std::vector<int>& picked, const Affine2D& worldToPixels);
    void Flush(const Sprite* texture, BlendMode blend);
    void FlushOneSurface(const Sprite* texture, BlendMode blend);
    void ClipBatchTo(float x0, float y0, float x1, float y1);
    Vec2 Snapped(Vec2 pixel) const;  // a vertex's target position, as the rasteriser keeps it
    void ClipToDrawable(int base, const int* indices, int count);
    void DrawOverlay();
    void DrawCover();
    void ClearScreen();
    bool FillsOutput() const;
    bool FirstItemCovers(const Camera& camera) const;
    void DrawOverlayQuad(const OverlayQuad& q, float screenHeight);
    void DrawEditorMarkers();
    bool SetTarget(RenderTexture* t);
    RenderTexture* ScratchSource(Camera& camera, int w, int h);
    void PickFor(const Camera& camera, std::vector<int>& out) const;

    Runtime& rt_;
    RenderOptions options_;
    bool drewThisFrame_ = false;
    bool geometryErrorLogged_ = false;
    SDL_Surface* surface_ = nullptr;  // offscreen image
    std::unique_ptr<RenderDevice> device_;
    std::unique_ptr<TextCache> text_;
    std::vector<Renderer*> renderers_;
    std::vector<Camera*> cameras_;
    std::vector<Camera*> sortedCameras_;
    std::vector<CameraScratch> scratch_;
    DrawList list_;
    int roomForLoad_ = -1;  // the load whose first frame last made the list room
    std::vector<int> picked_;
    std::vector<Ref<GameObject>> lost_;  // objects whose renderer left every view this frame
    RenderTexture* target_ = nullptr;  // what the current camera draws into (none: the screen)
    int targetWidth_ = 0, targetHeight_ = 0;
    struct PixelRect { int x = 0, y = 0, w = 0, h = 0; } clip_;  // the camera's, in target pixels
    EdgeQuads edges_;  // flat quads' outlines, painted per size
    std::unique_ptr<RenderTexture> surfaceScratch_;  // one-surface items are drawn here first
    bool softwareRaster_ = true;  // SDL's software renderer: one-surface items need the scratch pass
    std::vector<SDL_Vertex> batchVertices_;
    std::vector<SDL_Vertex> clipVertices_;
    std::vector<int> clipIndices_;
    std::vector<int> batchIndices_;
    std::vector<OverlayEntry> overlay_;
    size_t overlayCount_ = 0;
    std::vector<int> overlayOrder_;
    struct CameraView {
        Vec2 min, max;
        uint32_t mask;
    };
    std::vector<CameraView> views_;
    std::vector<class EditorMarker*> markers_;
    bool pendingClear_ = false;  // the screen is cleared by the first camera, if at all
    Color clearColor_;  // the first camera's background
    float cover_ = 0;  // a level's fade-out, drawn over the frame in clearColor_
    bool pendingPresent_ = false;
    bool rendered_ = false;
};

RenderSystem* InstallRender(Runtime& rt, RenderOptions options = {});  // adds the system (once) and returns it

}  // namespace glint
