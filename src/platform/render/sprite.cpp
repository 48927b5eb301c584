#include "platform/render/sprite.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>

#include <SDL.h>
#include <stb/stb_image.h>

#include "platform/render/render_stats.h"
#include "platform/render/shape_distance.h"
#include "platform/scene/assets.h"
#include "platform/scene/log.h"

namespace glint {

Sprite::Sprite(std::string name, int width, int height, std::vector<uint8_t> rgba, float pixelsPerUnit, Vec2 pivot)
    : name_(std::move(name)), width_(width), height_(height), rgba_(std::move(rgba)),
      pixelsPerUnit_(pixelsPerUnit > 0 ? pixelsPerUnit : 64), pivot_(pivot) {
    rgba_.resize(static_cast<size_t>(width_) * height_ * 4);
}

SDL_Texture* Sprite::Texture(RenderDevice& device) const {
    if (SDL_Texture* t = texture_.Get(device)) return t;
    SDL_Texture* t = SDL_CreateTexture(device.renderer(), SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width_, height_);
    if (!t) {
        Log::Error(std::string("could not make a texture: ") + SDL_GetError(), "sprite '" + name_ + "'");
        return nullptr;
    }
    SDL_UpdateTexture(t, nullptr, rgba_.data(), width_ * 4);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    texture_.Set(device, t);
    return t;
}

namespace {

using shape::BoxDistance;
using shape::Dither;
using shape::PolygonDistance;

// Paints a white image of `w` x `h` base pixels scaled by `scale` along each axis, sampling
// pixel centres in base pixels with y up. A distance shape is anti-aliased over the painted
// pixel's footprint across the edge, so an edge stays one pixel soft even when the two axes are
// scaled differently (a thin bar drawn long). Colour stays white where alpha is zero so
// filtering never pulls a dark fringe into a tinted edge.
std::shared_ptr<Sprite> Paint(const std::string& name, int w, int h, float ppu, const Sprite::Shape& shape,
                              bool field, Vec2 scale = {1, 1}) {
    const auto start = std::chrono::steady_clock::now();
    const int W = std::max(1, static_cast<int>(std::lround(w * scale.x)));
    const int H = std::max(1, static_cast<int>(std::lround(h * scale.y)));
    const float sx = static_cast<float>(w) / W, sy = static_cast<float>(h) / H;
    const float e = 0.125f * std::min(sx, sy);
    // The edge's width below is at most sx + sy: past half of it (with a margin for rounding)
    // a pixel is wholly in or out, and its gradient need not be taken.
    const float far = 0.505f * (sx + sy);
    std::vector<uint8_t> px(static_cast<size_t>(W) * H * 4);
    for (int row = 0; row < H; ++row)
        for (int x = 0; x < W; ++x) {
            const Vec2 p{(x + 0.5f) * sx, (H - row - 0.5f) * sy};
            float a;
            if (field) {
                a = shape(p);
            } else if (const float d = shape(p); std::fabs(d) > far) {
                a = d > 0 ? 0.0f : 1.0f;  // what the edge's width below clamps to this far out
            } else {
                // The edge's direction from the distance's gradient (normalised: where two parts of
                // a shape meet the distance jumps), and the pixel's width along it.
                float gx = shape({p.x + e, p.y}) - d, gy = shape({p.x, p.y + e}) - d;
                const float g = std::sqrt(gx * gx + gy * gy);
                if (g > 1e-9f) gx /= g, gy /= g;
                else gx = gy = std::sqrt(0.5f);
                a = 0.5f - d / (std::fabs(gx) * sx + std::fabs(gy) * sy);
            }
            a = mathf::Clamp01(a);
            uint8_t* o = &px[(static_cast<size_t>(row) * W + x) * 4];
            o[0] = o[1] = o[2] = 255;
            o[3] = static_cast<uint8_t>(std::clamp(std::floor(a * 255.0f + Dither(x, row)), 0.0f, 255.0f));
        }
    auto s = std::make_shared<Sprite>(name, W, H, std::move(px), ppu * W / w);
    s->setShape(shape, field);
    RenderStats& stats = RenderStats::Now();
    ++stats.spritePaints;
    stats.paintedPixels += static_cast<int64_t>(W) * H;
    stats.paintSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return s;
}

std::shared_ptr<Sprite> PaintShape(const std::string& name, int w, int h, float ppu, const Sprite::Shape& shape) {
    return Paint(name, w, h, ppu, shape, false);
}
std::shared_ptr<Sprite> PaintField(const std::string& name, int w, int h, float ppu, const Sprite::Shape& shape) {
    return Paint(name, w, h, ppu, shape, true);
}

}  // namespace

const Sprite& Sprite::AtResolution(Vec2 texels) const {
    if (!shape_ || width_ <= 0 || height_ <= 0) return *this;
    // Painted at exactly the size drawn, so nearest sampling neither skips nor doubles a texel of
    // an edge; once a sprite has been drawn at many sizes (a particle's glow), further sizes snap
    // to half octaves. Nothing beyond 1024 pixels a side: a bigger copy costs more than it shows.
    // A field has no edge to keep soft: past kFieldTexels a side, linear filtering of a smooth
    // falloff shows nothing a bigger painting would (a light's glow is drawn about 1000 pixels
    // across: painting that took 30 ms, the level's first frame).
    const int most = shapeIsField_ ? kFieldTexels : 1024;
    auto size = [most](float want, int have) { return std::clamp(static_cast<int>(std::lround(want > 0 ? want : have)), 1, most); };
    int W = size(texels.x, width_), H = size(texels.y, height_);
    if (W == width_ && H == height_) return *this;
    if (levels_.size() >= kExactLevels) {
        auto snap = [most](int want, int have) {
            const float k = std::round(2.0f * std::log2(static_cast<float>(want) / static_cast<float>(have)));
            return std::clamp(static_cast<int>(std::lround(have * std::exp2(k * 0.5f))), 1, most);
        };
        W = snap(W, width_), H = snap(H, height_);
        if (W == width_ && H == height_) return *this;
    }
    for (const Level& l : levels_)
        if (l.width == W && l.height == H) return *l.sprite;
    auto painted = Paint(name_, width_, height_, pixelsPerUnit_, shape_, shapeIsField_,
                         {static_cast<float>(W) / width_, static_cast<float>(H) / height_});
    levels_.push_back({W, H, std::make_unique<Sprite>(name_, painted->width(), painted->height(), painted->pixels(),
                                                     painted->pixelsPerUnit(), pivot_)});
    return *levels_.back().sprite;
}

namespace {
struct DefinedShape {
    int width, height;
    Sprite::Shape shape;
};
std::map<std::string, DefinedShape>& DefinedShapes() {
    static std::map<std::string, DefinedShape> shapes;
    return shapes;
}
}  // namespace

void Sprite::DefineShape(const std::string& name, int width, int height, Shape shape) {
    DefinedShapes()[name] = {std::max(1, width), std::max(1, height), std::move(shape)};
}

std::shared_ptr<Sprite> Sprite::MakeProcedural(const std::string& name) {
    if (auto it = DefinedShapes().find(name); it != DefinedShapes().end())
        return PaintShape(name, it->second.width, it->second.height, 64, it->second.shape);
    const int S = 64;  // 64 base pixels at 64 per unit: one world unit across
    const Vec2 c{S / 2.0f, S / 2.0f};
    if (name == "circle")
        return PaintShape(name, S, S, S, [c](Vec2 p) { return (p - c).magnitude() - 31.0f; });
    if (name == "ring")
        return PaintShape(name, S, S, S, [c](Vec2 p) { return std::fabs((p - c).magnitude() - 27.0f) - 4.0f; });
    if (name == "glow")  // soft radial falloff reaching zero at the edge of the square
        return PaintField(name, S, S, S, [c](Vec2 p) {
            float t = mathf::Clamp01(1.0f - (p - c).magnitude() / 32.0f);
            return t * t;
        });
    if (name == "box") {
        // Flat white looks the same at every size: no shape, so it is never painted again (a
        // full-screen panel would cost a painting of a million pixels).
        auto s = PaintField(name, S, S, S, [](Vec2) { return 1.0f; });
        s->setShape(nullptr, false);
        s->setFlat(true);
        return s;
    }
    if (name == "roundedbox") {
        // Corners of 16 base pixels: nine-sliced in the UI they keep that radius at any size.
        auto s = PaintShape(name, S, S, S, [c](Vec2 p) { return BoxDistance(p, c, {31.5f, 31.5f}, 16); });
        s->setSliceBorder(16);
        return s;
    }
    if (name == "line")  // one unit long, a tenth of a unit thick
        return PaintShape(name, S, 8, S, [](Vec2 p) { return BoxDistance(p, {32, 4}, {32, 3.2f}, 0); });
    if (name == "triangle") {
        const std::array<Vec2, 3> v{{{32, 62}, {2, 4}, {62, 4}}};
        return PaintShape(name, S, S, S, [v](Vec2 p) { return PolygonDistance(p, v.data(), 3); });
    }
    if (name == "star") {
        std::array<Vec2, 10> v;
        for (int i = 0; i < 10; ++i) {
            float a = (90.0f + i * 36.0f) * mathf::kDeg2Rad;
            float r = i % 2 == 0 ? 31.0f : 12.5f;
            v[static_cast<size_t>(i)] = {c.x + std::cos(a) * r, c.y + std::sin(a) * r};
        }
        return PaintShape(name, S, S, S, [v](Vec2 p) { return PolygonDistance(p, v.data(), 10); });
    }
    if (name == "star_outline") {  // the star's outline alone: a slot still to fill
        std::array<Vec2, 10> v;
        for (int i = 0; i < 10; ++i) {
            float a = (90.0f + i * 36.0f) * mathf::kDeg2Rad;
            float r = i % 2 == 0 ? 29.0f : 11.5f;
            v[static_cast<size_t>(i)] = {c.x + std::cos(a) * r, c.y + std::sin(a) * r};
        }
        return PaintShape(name, S, S, S, [v](Vec2 p) { return std::fabs(PolygonDistance(p, v.data(), 10)) - 2.5f; });
    }
    if (name == "hexring") {  // a portal's rim: six-sided, so it is never the goal's round ring
        std::array<Vec2, 6> v;
        for (int i = 0; i < 6; ++i) {
            float a = (90.0f + i * 60.0f) * mathf::kDeg2Rad;
            v[static_cast<size_t>(i)] = {c.x + std::cos(a) * 28.0f, c.y + std::sin(a) * 28.0f};
        }
        return PaintShape(name, S, S, S, [v](Vec2 p) { return std::fabs(PolygonDistance(p, v.data(), 6)) - 3.5f; });
    }
    if (name == "chevron")  // an open caret pointing along +y: a mark, never a filled shape
        return PaintShape(name, S, S, S, [](Vec2 p) {
            return std::min(shape::SegmentDistance(p, {8, 18}, {32, 50}), shape::SegmentDistance(p, {56, 18}, {32, 50})) - 6.0f;
        });
    if (name == "crack") {  // a zigzag across a block, end to end: a breakable's own mark
        const std::array<Vec2, 6> v{{{3, 12}, {15, 19}, {26, 6}, {38, 18}, {49, 7}, {61, 13}}};
        return PaintShape(name, S, 24, S, [v](Vec2 p) {
            float d = 1e9f;
            for (size_t i = 0; i + 1 < v.size(); ++i) d = std::min(d, shape::SegmentDistance(p, v[i], v[i + 1]));
            return d - 2.4f;
        });
    }
    if (name == "arrow") {  // points along +x
        const std::array<Vec2, 7> v{{{4, 26}, {38, 26}, {38, 12}, {62, 32}, {38, 52}, {38, 38}, {4, 38}}};
        return PaintShape(name, S, S, S, [v](Vec2 p) { return PolygonDistance(p, v.data(), 7); });
    }
    // The colour rules' symbols: bold silhouettes that stay apart at a few screen pixels (the
    // circle is open so that it never reads as the square).
    if (name == "symbol_circle")
        return PaintShape(name, S, S, S, [c](Vec2 p) { return std::fabs((p - c).magnitude() - 21.0f) - 8.0f; });
    if (name == "symbol_triangle") {
        const std::array<Vec2, 3> v{{{32, 60}, {4, 10}, {60, 10}}};
        return PaintShape(name, S, S, S, [v](Vec2 p) { return PolygonDistance(p, v.data(), 3); });
    }
    if (name == "symbol_square")
        return PaintShape(name, S, S, S, [c](Vec2 p) { return BoxDistance(p, c, {23, 23}, 2); });
    if (name == "symbol_diamond") {
        const std::array<Vec2, 4> v{{{32, 62}, {2, 32}, {32, 2}, {62, 32}}};
        return PaintShape(name, S, S, S, [v](Vec2 p) { return PolygonDistance(p, v.data(), 4); });
    }
    if (name == "lock")  // a padlock: body with a keyhole under a shackle
        return PaintShape(name, S, S, S, [](Vec2 p) {
            float body = BoxDistance(p, {32, 22}, {22, 18}, 5);
            float hole = std::min((p - Vec2{32, 26}).magnitude() - 5.0f, BoxDistance(p, {32, 17}, {2.5f, 7}, 0));
            body = std::max(body, -hole);
            float shackle = std::fabs((p - Vec2{32, 40}).magnitude() - 13.0f) - 4.0f;
            if (p.y < 40) shackle = std::max(shackle, std::fabs(std::fabs(p.x - 32) - 13.0f) - 4.0f);
            if (p.y < 36) shackle = 1e9f;
            return std::min(body, shackle);
        });
    return nullptr;
}

std::shared_ptr<Sprite> Sprite::LoadPNG(const std::string& name, const std::string& path, std::string& error) {
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data) {
        error = "could not read image '" + path + "': " + (stbi_failure_reason() ? stbi_failure_reason() : "unknown");
        return nullptr;
    }
    std::vector<uint8_t> px(data, data + static_cast<size_t>(w) * h * 4);
    stbi_image_free(data);
    return std::make_shared<Sprite>(name, w, h, std::move(px), 100.0f);
}

std::shared_ptr<Sprite> LoadSpriteAsset(const std::string& name, std::string& error) {
    std::filesystem::path file = std::filesystem::path(Assets::Root()) / "sprites" / (name + ".png");
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) {
        // Only a regular file: a FIFO would block the load, a device never end.
        if (!Assets::CheckFile(file.string(), error, true)) return nullptr;
        if (auto s = Sprite::LoadPNG(name, file.string(), error)) return s;
        Log::Error(error, file.string());
    }
    if (auto s = Sprite::MakeProcedural(name)) return s;
    if (error.empty()) error = "no sprite named '" + name + "' (no " + file.string() + " and no built-in shape)";
    return nullptr;
}

}  // namespace glint
