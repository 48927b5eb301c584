/*
 * Converts between screen pixels, viewport fractions and world units for an orthographic camera,
 * and finds the main camera. The pixel conversions go through pixelRect and then the viewport
 * ones, which scale by viewHalfExtents, so all of them rest on what usableSize and usableRect let
 * through. Those two store the last good value in mutable fields, so even a const query can change
 * the camera's kept state. Enabling a camera registers it with the render system, whose list
 * main() searches first.
 */
#include "platform/render/camera.h"

#include <algorithm>
#include <cmath>

#include "platform/render/render_system.h"
#include "platform/render/render_system.h"
#include "platform/render/render_texture.h"
#include "platform/render/screen.h"
#include "platform/scene/limits.h"
#include "platform/scene/refusal.h"
#include "platform/scene/runtime.h"

namespace glint {

int Screen::width = Screen::kDefaultWidth;
int Screen::height = Screen::kDefaultHeight;

Vec2 RenderTargetSize(const RenderTexture* t);  // render_texture.cpp; screen when null

Camera* Camera::main() {
    Runtime* rt = Runtime::CurrentOrNull();
    if (!rt) return nullptr;
    Camera* first = nullptr;
    // The render system keeps the enabled cameras (in the order they were enabled): asked on
    // every pointer query, this must not walk the whole scene.
    if (auto* rs = rt->GetSystem<RenderSystem>()) {
        for (Camera* cam : rs->cameras()) {
            if (!cam->isActiveAndEnabled()) continue;
            if (cam->gameObject()->CompareTag("MainCamera")) return cam;
            // Only a fallback: the search goes on, since a tagged camera further down the list
            // still wins.
            if (!first) first = cam;
        }
        return first;
    }
    // Without a render system every object is walked, and "first" then means object order rather
    // than the order of enabling.
    for (GameObject* go : rt->objects()) {
        if (!go->activeInHierarchy()) continue;
        for (auto& c : go->components()) {
            auto* cam = dynamic_cast<Camera*>(c.get());
            if (!cam || !cam->enabled()) continue;
            if (go->CompareTag("MainCamera")) return cam;
            if (!first) first = cam;
        }
    }
    return first;
}

Vec2 Camera::targetSize() const {
    return RenderTargetSize(targetTexture.get());
}

// On an 800 by 600 target, a rect of [0.5, 0, 0.5, 1] gives x 400, y 0, width 400 and height 600.
Rect Camera::pixelRect() const {
    Vec2 s = targetSize();
    Rect r = usableRect();
    return {r.x * s.x, r.y * s.y, r.width * s.x, r.height * s.y};
}

float Camera::aspect() const {
    Rect r = pixelRect();
    return r.height > 0 ? r.width / r.height : 1.0f;
}

// Size 5 with a 1600 by 800 pixel viewport has aspect 2, so the half extents are 10 by 5 units.
Vec2 Camera::viewHalfExtents() const {
    float size = usableSize();
    return {size * aspect(), size};
}

namespace {
constexpr float kMinViewport = 1e-3f;  // of the screen, per side
constexpr float kMinSize = 1e-3f;      // m, half the view height

bool SizeFits(float s) { return std::isfinite(s) && s >= kMinSize && s <= limits::kMaxCoordinate; }
// Each number is checked alone: x 0.5 with width 1 passes although it reaches past the target's
// edge.
bool RectFits(const Rect& r) {
    return std::isfinite(r.x) && std::isfinite(r.y) && std::fabs(r.x) <= 1 && std::fabs(r.y) <= 1 &&
           std::isfinite(r.width) && std::isfinite(r.height) && r.width >= kMinViewport && r.height >= kMinViewport &&
           r.width <= 1 && r.height <= 1;
}
std::string RectText(const Rect& r) {
    return "[" + RefusedNumber(r.x) + ", " + RefusedNumber(r.y) + ", " + RefusedNumber(r.width) + ", " +
           RefusedNumber(r.height) + "]";
}
}  // namespace

// A good size is remembered only when this is called with it. After a call with 8, a change to 0
// still yields 8.
float Camera::usableSize() const {
    if (SizeFits(orthographicSize)) return goodSize_ = orthographicSize;
    TellRefused(toldSize_, "orthographicSize " + RefusedNumber(orthographicSize) + " refused; the view keeps " +
                               RefusedNumber(goodSize_), DescribeComponent(this));
    return goodSize_;
}

Rect Camera::usableRect() const {
    if (RectFits(rect)) return goodRect_ = rect;
    TellRefused(toldRect_, "rect " + RectText(rect) + " refused; the view keeps " + RectText(goodRect_),
                DescribeComponent(this));
    return goodRect_;
}

// Uses the same tests as usableSize and usableRect, so values that pass here are not refused by
// them later. Both settings are checked, whatever the first one gives.
void Camera::CheckLoadedValues(std::vector<std::pair<std::string, std::string>>& problems) const {
    if (!SizeFits(orthographicSize))
        problems.emplace_back("orthographicSize", "must lie from " + RefusedNumber(kMinSize) + " to " +
                                                      RefusedNumber(limits::kMaxCoordinate) + " m (is " +
                                                      RefusedNumber(orthographicSize) + ")");
    if (!RectFits(rect))
        problems.emplace_back("rect", "x and y must lie from -1 to 1, width and height from " + RefusedNumber(kMinViewport) +
                                          " to 1 (is " + RectText(rect) + ")");
}

// With a pixelRect of x 400, y 0, 400 by 600, pixel (600, 300) becomes viewport (0.5, 0.5), the
// middle of the view.
Vec3 Camera::ScreenToWorldPoint(Vec3 s) const {
    Rect r = pixelRect();
    Vec3 v{(s.x - r.x) / r.width, (s.y - r.y) / r.height, s.z};
    return ViewportToWorldPoint(v);
}

Vec3 Camera::WorldToScreenPoint(Vec3 w) const {
    Rect r = pixelRect();
    Vec3 v = WorldToViewportPoint(w);
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 v) const {
    Vec2 h = viewHalfExtents();
    // Maps 0..1 to -1..1 and then to half extents, so (0.5, 0.5) lands on the camera's own
    // position.
    Vec3 local{(v.x * 2 - 1) * h.x, (v.y * 2 - 1) * h.y, 0};
    Vec3 w = transform()->TransformPoint(local);  // follows the camera's position and z turn
    w.z = v.z;
    return w;
}

Vec3 Camera::WorldToViewportPoint(Vec3 w) const {
    Vec2 h = viewHalfExtents();
    // The point is first put at the camera's own z, so its depth has no part in x and y.
    Vec3 local = transform()->InverseTransformPoint({w.x, w.y, transform()->position().z});
    return {(local.x / h.x + 1) * 0.5f, (local.y / h.y + 1) * 0.5f, w.z - transform()->position().z};
}

void Camera::ViewBounds(Vec2& min, Vec2& max) const {
    Vec2 h = viewHalfExtents();
    Vec3 c = transform()->position();
    min = {c.x - h.x, c.y - h.y};
    max = {c.x + h.x, c.y + h.y};
}

// Takes the box of the four turned corners: half extents of 10 by 5 turned by 90 degrees give a
// box 10 wide and 20 high.
void Camera::RotatedViewBounds(Vec2& min, Vec2& max) const {
    const Vec3 corners[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    for (int i = 0; i < 4; ++i) {
        Vec2 p = ViewportToWorldPoint(corners[i]).xy();
        // The first corner replaces whatever the caller passed in, which would otherwise widen the
        // box.
        if (i == 0) min = max = p;
        min = {std::min(min.x, p.x), std::min(min.y, p.y)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y)};
    }
}

void Camera::OnEnable() {
    if (auto* rs = runtime().GetSystem<RenderSystem>()) rs->AddCamera(this);
}

void Camera::OnDisable() {
    if (auto* rs = runtime().GetSystem<RenderSystem>()) rs->RemoveCamera(this);
}

}  // namespace glint
