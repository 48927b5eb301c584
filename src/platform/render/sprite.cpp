#include "platform/render/sprite.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <functional>

#include <SDL.h>
#include <stb/stb_image.h>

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

// Coverage of a shape given its signed distance (negative inside) and the painted pixel's size,
// both in base pixels: an edge one painted pixel wide at every resolution.
float Cover(float d, float pixel) { return mathf::Clamp01(0.5f - d / pixel); }

float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 ab = b - a;
    float t = mathf::Clamp01(Vec2::Dot(p - a, ab) / std::max(ab.sqrMagnitude(), 1e-6f));
    return (p - (a + ab * t)).magnitude();
}

// Signed distance to a convex or concave polygon (even-odd rule for the sign).
float PolygonDistance(Vec2 p, const Vec2* v, int n) {
    float d = 1e9f;
    bool inside = false;
    for (int i = 0, j = n - 1; i < n; j = i++) {
        d = std::min(d, SegmentDistance(p, v[j], v[i]));
        if ((v[i].y > p.y) != (v[j].y > p.y) &&
            p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
            inside = !inside;
    }
    return inside ? -d : d;
}

float BoxDistance(Vec2 p, Vec2 centre, Vec2 half, float radius) {
    Vec2 q{std::fabs(p.x - centre.x) - half.x + radius, std::fabs(p.y - centre.y) - half.y + radius};
    Vec2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
    return outside.magnitude() + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

// Interleaved gradient noise in 0..1: a fixed, even dither that hides 8-bit steps in gradients.
float Dither(int x, int y) {
    float f = 0.06711056f * static_cast<float>(x) + 0.00583715f * static_cast<float>(y);
    f = 52.9829189f * (f - std::floor(f));
    return f - std::floor(f);
}

// Paints a white image `scale` times `w` x `h` base pixels from its shape, pixel centres sampled
// in base pixels with y up. Colour stays white where alpha is zero so filtering never pulls a
// dark fringe into a tinted edge.
std::shared_ptr<Sprite> Paint(const std::string& name, int w, int h, float ppu, const Sprite::Shape& shape,
                              float scale = 1) {
    const int W = std::max(1, static_cast<int>(std::lround(w * scale)));
    const int H = std::max(1, static_cast<int>(std::lround(h * scale)));
    const float sx = static_cast<float>(w) / W, sy = static_cast<float>(h) / H;
    std::vector<uint8_t> px(static_cast<size_t>(W) * H * 4);
    for (int row = 0; row < H; ++row)
        for (int x = 0; x < W; ++x) {
            Vec2 p{(x + 0.5f) * sx, (H - row - 0.5f) * sy};
            float a = mathf::Clamp01(shape(p, std::max(sx, sy)));
            uint8_t* o = &px[(static_cast<size_t>(row) * W + x) * 4];
            o[0] = o[1] = o[2] = 255;
            o[3] = static_cast<uint8_t>(std::clamp(std::floor(a * 255.0f + Dither(x, row)), 0.0f, 255.0f));
        }
    auto s = std::make_shared<Sprite>(name, W, H, std::move(px), ppu * W / w);
    s->setShape(shape);
    return s;
}

}  // namespace

const Sprite& Sprite::AtResolution(float texelsAcross) const {
    if (!shape_ || !(texelsAcross > 0) || width_ <= 0) return *this;
    float halfOctaves = std::round(2.0f * std::log2(texelsAcross / static_cast<float>(width_)));
    // Nothing beyond 1024 pixels a side: a bigger copy costs more than it shows.
    const float finest = std::floor(2.0f * std::log2(1024.0f / static_cast<float>(std::max(width_, height_))));
    int k = static_cast<int>(std::clamp(halfOctaves, static_cast<float>(kCoarsestLevel),
                                        std::min(static_cast<float>(kFinestLevel), std::max(0.0f, finest))));
    if (k == 0) return *this;
    auto& level = levels_[static_cast<size_t>(k - kCoarsestLevel)];
    if (!level) {
        auto painted = Paint(name_, width_, height_, pixelsPerUnit_, shape_, std::exp2(k * 0.5f));
        level = std::make_unique<Sprite>(name_, painted->width(), painted->height(), painted->pixels(),
                                         painted->pixelsPerUnit(), pivot_);
    }
    return *level;
}

std::shared_ptr<Sprite> Sprite::MakeProcedural(const std::string& name) {
    const int S = 64;  // 64 base pixels at 64 per unit: one world unit across
    const Vec2 c{S / 2.0f, S / 2.0f};
    if (name == "circle")
        return Paint(name, S, S, S, [c](Vec2 p, float px) { return Cover((p - c).magnitude() - 31.0f, px); });
    if (name == "ring")
        return Paint(name, S, S, S, [c](Vec2 p, float px) { return Cover(std::fabs((p - c).magnitude() - 27.0f) - 4.0f, px); });
    if (name == "glow")  // soft radial falloff reaching zero at the edge of the square
        return Paint(name, S, S, S, [c](Vec2 p, float) {
            float t = mathf::Clamp01(1.0f - (p - c).magnitude() / 32.0f);
            return t * t;
        });
    if (name == "box") return Paint(name, S, S, S, [](Vec2, float) { return 1.0f; });
    if (name == "roundedbox") {
        // Corners of 16 base pixels: nine-sliced in the UI they keep that radius at any size.
        auto s = Paint(name, S, S, S, [c](Vec2 p, float px) { return Cover(BoxDistance(p, c, {32 - px * 0.5f, 32 - px * 0.5f}, 16), px); });
        s->setSliceBorder(16);
        return s;
    }
    if (name == "line")  // one unit long, a tenth of a unit thick
        return Paint(name, S, 8, S, [](Vec2 p, float px) { return Cover(BoxDistance(p, {32, 4}, {32, 3.2f}, 0), px); });
    if (name == "triangle") {
        const std::array<Vec2, 3> v{{{32, 62}, {2, 4}, {62, 4}}};
        return Paint(name, S, S, S, [v](Vec2 p, float px) { return Cover(PolygonDistance(p, v.data(), 3), px); });
    }
    if (name == "star") {
        std::array<Vec2, 10> v;
        for (int i = 0; i < 10; ++i) {
            float a = (90.0f + i * 36.0f) * mathf::kDeg2Rad;
            float r = i % 2 == 0 ? 31.0f : 12.5f;
            v[static_cast<size_t>(i)] = {c.x + std::cos(a) * r, c.y + std::sin(a) * r};
        }
        return Paint(name, S, S, S, [v](Vec2 p, float px) { return Cover(PolygonDistance(p, v.data(), 10), px); });
    }
    if (name == "arrow") {  // points along +x
        const std::array<Vec2, 7> v{{{4, 26}, {38, 26}, {38, 12}, {62, 32}, {38, 52}, {38, 38}, {4, 38}}};
        return Paint(name, S, S, S, [v](Vec2 p, float px) { return Cover(PolygonDistance(p, v.data(), 7), px); });
    }
    // The colour rules' symbols: bold silhouettes that stay apart at a few screen pixels (the
    // circle is open so that it never reads as the square).
    if (name == "symbol_circle")
        return Paint(name, S, S, S, [c](Vec2 p, float px) { return Cover(std::fabs((p - c).magnitude() - 21.0f) - 8.0f, px); });
    if (name == "symbol_triangle") {
        const std::array<Vec2, 3> v{{{32, 60}, {4, 10}, {60, 10}}};
        return Paint(name, S, S, S, [v](Vec2 p, float px) { return Cover(PolygonDistance(p, v.data(), 3), px); });
    }
    if (name == "symbol_square")
        return Paint(name, S, S, S, [c](Vec2 p, float px) { return Cover(BoxDistance(p, c, {23, 23}, 2), px); });
    if (name == "symbol_diamond") {
        const std::array<Vec2, 4> v{{{32, 62}, {2, 32}, {32, 2}, {62, 32}}};
        return Paint(name, S, S, S, [v](Vec2 p, float px) { return Cover(PolygonDistance(p, v.data(), 4), px); });
    }
    if (name == "lock")  // a padlock: body with a keyhole under a shackle
        return Paint(name, S, S, S, [](Vec2 p, float px) {
            float body = BoxDistance(p, {32, 22}, {22, 18}, 5);
            float hole = std::min((p - Vec2{32, 26}).magnitude() - 5.0f, BoxDistance(p, {32, 17}, {2.5f, 7}, 0));
            body = std::max(body, -hole);
            float shackle = std::fabs((p - Vec2{32, 40}).magnitude() - 13.0f) - 4.0f;
            if (p.y < 40) shackle = std::max(shackle, std::fabs(std::fabs(p.x - 32) - 13.0f) - 4.0f);
            if (p.y < 36) shackle = 1e9f;
            return Cover(std::min(body, shackle), px);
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
