#pragma once
// An image asset: RGBA pixels (row 0 at the top), its size in world units and its pivot.
// The game draws its own look from procedural sprites ("circle", "ring", "glow", "roundedbox",
// "box", "line", "triangle", "lock", "star", "arrow", "crack", and the colour rules' "symbol_circle",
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
    // `rgba` is resized to width * height * 4 (padded with clear pixels); width and height 0 or more
    // (not checked); a pixelsPerUnit not above 0 becomes 64.
    Sprite(std::string name, int width, int height, std::vector<uint8_t> rgba, float pixelsPerUnit = 64,
           Vec2 pivot = {0.5f, 0.5f});

    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& pixels() const { return rgba_; }  // width * height * 4, RGBA
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    Vec2 pivot() const { return pivot_; }  // fractions of the size, from the bottom-left
    Vec2 worldSize() const { return {width_ / pixelsPerUnit_, height_ / pixelsPerUnit_}; }
    void setPixelsPerUnit(float ppu) { if (ppu > 0) pixelsPerUnit_ = ppu; }  // ignored unless above 0
    void setPivot(Vec2 p) { pivot_ = p; }

    // A procedural sprite keeps its shape so that it can be painted again at any resolution: the
    // signed distance to its outline in base pixels (y up, negative inside), or for a field (a
    // glow) the alpha itself.
    using Shape = std::function<float(Vec2 p)>;
    void setShape(Shape shape, bool field) { shape_ = std::move(shape), shapeIsField_ = field; }
    // The copy painted `texels` pixels across its width and height (at most 1024, a field at most
    // 256; after many sizes, the nearest half octave), so that edges stay one screen pixel soft
    // whatever size it is drawn at. Itself when it has no shape or is asked for its own size.
    const Sprite& AtResolution(Vec2 texels) const;

    // Flat: one colour, opaque, edge to edge (a "box"); drawn turned, its outline is painted
    // at the size drawn (platform/render/edge_quads.h).
    bool flat() const { return flat_; }
    void setFlat(bool flat) { flat_ = flat; }

    // Nine-slice border in base pixels (the same on all sides); zero draws stretched.
    float sliceBorder() const { return sliceBorder_; }
    void setSliceBorder(float px) { sliceBorder_ = px > 0 ? px : 0; }  // a negative border is taken as 0

    // The GPU copy on `device`, made at first use.
    // Owned by the sprite; null (logged) when the device cannot make it.
    SDL_Texture* Texture(RenderDevice& device) const;

    // A procedural sprite by name, or nullptr when the name is not one of them.
    static std::shared_ptr<Sprite> MakeProcedural(const std::string& name);
    // Adds a procedural sprite of `width` x `height` base pixels (64 to a world unit) drawn by the
    // distance `shape` (platform/render/shape_distance.h has the parts). A name defined here wins
    // over a built-in one; assets/sprites/NAME.png still wins over both.
    static void DefineShape(const std::string& name, int width, int height, Shape shape);
    // A PNG file; nullptr with `error` set when it cannot be read.
    // Its pixelsPerUnit is 100.
    static std::shared_ptr<Sprite> LoadPNG(const std::string& name, const std::string& path, std::string& error);

private:
    std::string name_;
    int width_, height_;
    std::vector<uint8_t> rgba_;
    float pixelsPerUnit_;
    Vec2 pivot_;
    mutable DeviceTexture texture_;
    Shape shape_;
    bool shapeIsField_ = false;
    float sliceBorder_ = 0;
    bool flat_ = false;
    static constexpr size_t kExactLevels = 24;
    static constexpr int kFieldTexels = 256;
    struct Level {
        int width, height;
        std::unique_ptr<Sprite> sprite;
    };
    mutable std::vector<Level> levels_;
};

// The asset loader: assets/sprites/NAME.png if present, else the procedural sprite.
// An unreadable PNG is logged and the procedural sprite of that name used; nullptr with `error`
// set when there is neither.
std::shared_ptr<Sprite> LoadSpriteAsset(const std::string& name, std::string& error);

}  // namespace glint
