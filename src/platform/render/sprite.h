#pragma once
// An image asset: RGBA pixels (row 0 at the top), its size in world units and its pivot.
// The game draws its own look from procedural sprites ("circle", "ring", "glow", "roundedbox",
// "box", "line", "triangle", "lock", "star", "arrow"); assets/sprites/NAME.png overrides a name.
#include <cstdint>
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
};

// The asset loader: assets/sprites/NAME.png if present, else the procedural sprite.
std::shared_ptr<Sprite> LoadSpriteAsset(const std::string& name, std::string& error);

}  // namespace glint
