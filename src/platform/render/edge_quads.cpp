#include "platform/render/edge_quads.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/render/render_stats.h"
#include "platform/render/shape_distance.h"
#include "platform/render/sprite.h"

namespace glint {

namespace {
// Coverage of a pixel whose centre is `outside` pixels past an edge (negative inside): one pixel
// of ramp across the edge, the same whichever way the edge is turned.
float Ramp(float outside) { return std::clamp(0.5f - outside, 0.0f, 1.0f); }
}  // namespace

const Sprite* EdgeQuads::Grow(const Vec2 (&p)[4], Vec2 (&out)[4], Vec2 (&uv)[4]) {
    const Vec2 ex = p[1] - p[0], ey = p[3] - p[0];
    const float lx = ex.magnitude(), ly = ey.magnitude();
    if (!(lx >= 0.5f && ly >= 0.5f) || lx + 2 * kMargin > kMostTexels || ly + 2 * kMargin > kMostTexels) return nullptr;
    if ((p[2] - (p[1] + ey)).magnitude() > 0.01f * (lx + ly)) return nullptr;
    const Vec2 ax = ex * (1 / lx), ay = ey * (1 / ly);
    // Along the grid (a quarter turn or none): its edges are straight lines of pixels already.
    if (std::fabs(ax.x * ax.y) < 1e-4f && std::fabs(ay.x * ay.y) < 1e-4f) return nullptr;
    if (std::fabs(ax.x * ay.y - ax.y * ay.x) < 0.1f) return nullptr;  // sheared flat
    const Entry* entry = Painting(lx, ly);
    if (!entry) return nullptr;
    const Sprite* painting = entry->sprite.get();
    painting_ = painting;
    origin_ = p[0], ax_ = ax, ay_ = ay;
    width_ = entry->width;
    height_ = entry->height;
    const float s[4] = {-kGrow, lx + kGrow, lx + kGrow, -kGrow};
    const float t[4] = {-kGrow, -kGrow, ly + kGrow, ly + kGrow};
    for (int i = 0; i < 4; ++i) {
        out[i] = origin_ + ax_ * s[i] + ay_ * t[i];
        uv[i] = UV(out[i], false);
    }
    return painting;
}

Vec2 EdgeQuads::UV(Vec2 pixel, bool truncated) const {
    const Vec2 d = pixel - origin_;
    const float det = ax_.x * ay_.y - ax_.y * ay_.x;
    const float s = (d.x * ay_.y - d.y * ay_.x) / det, t = (ax_.x * d.y - ax_.y * d.x) / det;
    Vec2 uv{(s + kMargin) / width_, (t + kMargin) / height_};
    // It loses half a texel on average at the corners and half another at the sample: a texel
    // on puts the painting where the outline is, to within a texel (a quarter of a pixel).
    if (truncated && painting_) uv += Vec2{1.0f / painting_->width(), 1.0f / painting_->height()};
    return uv;
}

const EdgeQuads::Entry* EdgeQuads::Painting(float lengthX, float lengthY) {
    // Quarter pixels: an outline an eighth of a pixel off shows nothing, and a quad whose size
    // wavers by less (a rounding from frame to frame) keeps its painting.
    const int qx = static_cast<int>(std::lround(lengthX * 4)), qy = static_cast<int>(std::lround(lengthY * 4));
    ++clock_;
    for (Entry& e : entries_)
        if (e.qx == qx && e.qy == qy) {
            e.used = clock_;
            e.frame = frame_;
            return &e;
        }
    const auto start = std::chrono::steady_clock::now();
    const float lx = qx * 0.25f, ly = qy * 0.25f;
    // Several texels to a pixel: SDL's software rasteriser samples a turned triangle's texture at
    // the nearest texel, which then lies within a fraction of a pixel of the pixel's centre.
    const float k = std::min(kTexelsPerPixel, kMostTexels / (std::max(lx, ly) + 2 * kMargin));
    const int W = std::max(1, static_cast<int>(std::ceil((lx + 2 * kMargin) * k)));
    const int H = std::max(1, static_cast<int>(std::ceil((ly + 2 * kMargin) * k)));
    // The distance past the outline of each column's and each row's centre, in pixels.
    auto past = [k](int i, float length) {
        const float s = (static_cast<float>(i) + 0.5f) / k - kMargin;
        return std::max(-s, s - length);
    };
    std::vector<float> across(static_cast<size_t>(W));
    for (int i = 0; i < W; ++i) across[static_cast<size_t>(i)] = Ramp(past(i, lx));
    std::vector<uint8_t> px(static_cast<size_t>(W) * H * 4);
    for (int row = 0; row < H; ++row) {
        const float down = Ramp(past(row, ly));
        for (int i = 0; i < W; ++i) {
            uint8_t* o = &px[(static_cast<size_t>(row) * W + i) * 4];
            o[0] = o[1] = o[2] = 255;  // white under zero alpha too: no dark fringe when filtered
            const float a = across[static_cast<size_t>(i)] * down;
            o[3] = static_cast<uint8_t>(std::clamp(std::floor(a * 255.0f + shape::Dither(i, row)), 0.0f, 255.0f));
        }
    }
    if (entries_.size() >= kKept) {
        auto oldest = std::min_element(entries_.begin(), entries_.end(),
                                       [](const Entry& a, const Entry& b) { return a.used < b.used; });
        if (oldest->frame != frame_) entries_.erase(oldest);
    }
    entries_.push_back({W / k, H / k, qx, qy, clock_, frame_, std::make_unique<Sprite>("edge quad", W, H, std::move(px))});
    RenderStats& stats = RenderStats::Now();
    ++stats.spritePaints;
    stats.paintedPixels += static_cast<int64_t>(W) * H;
    stats.paintSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return &entries_.back();
}

}  // namespace glint
