#pragma once
// An image asset: RGBA pixels (row 0 at the top), its size in world units and its pivot.
// The game draws its own look from procedural sprites ("circle", "ring", "glow", "roundedbox",
// "box", "line", "triangle", "lock", "star", "arrow", and the colour rules' "symbol_circle",
// "symbol_triangle", "symbol_square", "symbol_diamond"); assets/sprites/NAME.png overrides a name.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/render_device.h"
#include "platform/scene/math.h"

struct SDL_Texture;

namespace glint {

class Sprite {
public:
    Sprite(std::string name, int width, int height, std::vector<uint8_t> rgba, float pixelsPerUnit = 64,
           Vec2 pivot = {0.5f, 0.5f});

    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& pixels() const { return rgba_; }  // width * height * 4, RGBA
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    Vec2 pivot() const { return pivot_; }  // fractions of the size, from the bottom-left
    Vec2 worldSize() const { return {width_ / pixelsPerUnit_, height_ / pixelsPerUnit_}; }
    void setPixelsPerUnit(float ppu) { if (ppu > 0) pixelsPerUnit_ = ppu; }
    void setPivot(Vec2 p) { pivot_ = p; }

    // A procedural sprite keeps its shape: alpha at a point in base pixels (y up), given the size
    // of one painted pixel in base pixels, so that it can be painted again at any resolution.
    using Shape = std::function<float(Vec2 p, float pixel)>;
    void setShape(Shape shape) { shape_ = std::move(shape); }
    // The copy painted closest to `texelsAcross` pixels across the sprite's width (in steps of
    // a half octave), so that drawing never magnifies or shrinks it far and edges stay one
    // screen pixel soft. Itself when it has no shape or is asked for about its own size.
    const Sprite& AtResolution(float texelsAcross) const;

    // Nine-slice border in base pixels (the same on all sides); zero draws stretched.
    float sliceBorder() const { return sliceBorder_; }
    void setSliceBorder(float px) { sliceBorder_ = px > 0 ? px : 0; }

    // The GPU copy on `device`, made at first use.
    SDL_Texture* Texture(RenderDevice& device) const;

    // A procedural sprite by name, or nullptr when the name is not one of them.
    static std::shared_ptr<Sprite> MakeProcedural(const std::string& name);
    // A PNG file; nullptr with `error` set when it cannot be read.
    static std::shared_ptr<Sprite> LoadPNG(const std::string& name, const std::string& path, std::string& error);

private:
    std::string name_;
    int width_, height_;
    std::vector<uint8_t> rgba_;
    float pixelsPerUnit_;
    Vec2 pivot_;
    mutable DeviceTexture texture_;
    Shape shape_;
    float sliceBorder_ = 0;
    static constexpr int kFinestLevel = 8, kCoarsestLevel = -4;  // half octaves: 16x .. 1/4
    mutable std::array<std::unique_ptr<Sprite>, kFinestLevel - kCoarsestLevel + 1> levels_;
};

// The asset loader: assets/sprites/NAME.png if present, else the procedural sprite.
std::shared_ptr<Sprite> LoadSpriteAsset(const std::string& name, std::string& error);

}  // namespace glint
