#pragma once
// Orthographic camera. The main camera is the first enabled camera on an object tagged
// "MainCamera", else the first enabled camera of the scene.
#include <memory>

#include "platform/scene/component.h"
#include "platform/scene/math.h"
#include "platform/scene/setting_codec.h"
#include "platform/scene/describe.h"

namespace glint {

class RenderTexture;
class Material;

// A rectangle from its bottom-left corner (viewport fractions or pixels, as its use says).
struct Rect {
    float x = 0, y = 0, width = 1, height = 1;
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }  // edges included
    bool operator==(const Rect&) const = default;
};

class Camera;

// A component on a camera's object that takes part in that camera's rendering.
class CameraCallbacks {
public:
    virtual ~CameraCallbacks() = default;
    // Just before the camera draws; may change its target.
    virtual void OnPreRender(Camera& camera) {}
    // When true the camera draws into a temporary image and hands it to OnRenderImage.
    virtual bool wantsRenderImage() const { return false; }
    // The camera's image is complete in `source`; fill `destination` (none: the screen),
    // e.g. with Graphics::Blit.
    virtual void OnRenderImage(Camera& camera, RenderTexture* source, RenderTexture* destination) {}
};

enum class CameraClearFlags { SolidColor, Nothing };  // what a camera does with its target before drawing

template <>
struct EnumNames<CameraClearFlags> {
    static constexpr bool defined = true;
    static constexpr const char* names[] = {"SolidColor", "Nothing"};
};

// An orthographic camera looking along +z; draws while enabled, in order of depth.
class Camera : public Component {
public:
    GLINT_COMPONENT(Camera);
    GLINT_SETTINGS(orthographicSize, backgroundColor, clearFlags, rect, depth, cullingMask, targetTexture)
    static constexpr bool kRunsInEditMode = true;  // the level editor draws through the scene's cameras
    // Settings
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;  // Nothing: draw over what is there
    float orthographicSize = 5;  // half the view height in world units
    Color backgroundColor{0.02f, 0.02f, 0.05f, 1};
    Rect rect{0, 0, 1, 1};       // viewport, in fractions of the screen (or of the target)
    float depth = 0;             // cameras draw in increasing depth
    LayerMask cullingMask;       // physics layers whose renderers this camera draws
    std::shared_ptr<RenderTexture> targetTexture;  // none: the screen

    static Camera* main();  // the enabled camera tagged "MainCamera", else the first enabled one; null if none

    // Pixel size of what the camera draws into (the target texture or the screen).
    Vec2 targetSize() const;
    Rect pixelRect() const;  // the viewport in pixels of the target
    float aspect() const;  // width over height of pixelRect
    Vec2 viewHalfExtents() const;  // half width and half height in world units
    // Screen pixels (origin bottom-left) to world and back; z passes through.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;  // screen pixels, origin bottom-left; z passes through
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;  // viewport fractions 0..1 of its rect to world
    Vec3 WorldToViewportPoint(Vec3 world) const;  // and back
    // World-space rectangle the camera sees: min and max corners.
    void ViewBounds(Vec2& min, Vec2& max) const;
    // The same, turned with the camera: the box around the four corners of its view.
    void RotatedViewBounds(Vec2& min, Vec2& max) const;

    void OnEnable() override;  // joins the render system's cameras
    void OnDisable() override;  // leaves them
    // A size and viewport with room: the view maths divides by both.
    void CheckLoadedValues(std::vector<std::pair<std::string, std::string>>& problems) const override;

    // orthographicSize and rect as the view maths uses them: a value turned bad at run time (no
    // size, not a number) is refused once with a warning and the last good one is used.
    float usableSize() const;
    Rect usableRect() const;

private:
    mutable float goodSize_ = 5;
    mutable Rect goodRect_{0, 0, 1, 1};
    mutable bool toldSize_ = false, toldRect_ = false;
};

// Level data writes a viewport rectangle as [x, y, width, height] in fractions.
template <>
struct SettingCodec<Rect> {
    static const char* Name() { return "rectangle"; }
    static bool Read(Rect& v, const nlohmann::json& j, SettingReader&, std::string& err) {
        float f[4];
        if (!detail::ReadFloats(j, f, 4, 4, err)) return false;
        v = {f[0], f[1], f[2], f[3]};
        return true;
    }
    static void Copy(const Rect& a, Rect& b, const RefRemap&) { b = a; }
    static void Write(const Rect& v, nlohmann::json& out) { out = {v.x, v.y, v.width, v.height}; }
};

}  // namespace glint
