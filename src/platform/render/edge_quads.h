#pragma once
// Flat quads (a mirror's bar, a wall and its outline) drawn turned off the pixel grid keep a
// smooth outline on every renderer, SDL's software one included: rasterised as they are, their
// edges are stair-stepped, while the procedural shapes (rings, stars) carry their soft edge in
// their painted alpha. Such a quad is drawn instead as a slightly larger quad with a painting of
// its size in pixels: a box whose alpha ramps over one pixel across its outline, with a clear
// margin that takes the stair-stepped edge of the geometry and the filtering's reach.
// Paintings are kept per size, the least recently used going first.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/scene/math.h"

namespace glint {

class Sprite;

class EdgeQuads {
public:
    // Pixels the quad is grown by: past the half pixel of the outline's ramp by more than the
    // snapping of its corners moves them (up to 0.7 of a pixel across a turned edge).
    static constexpr float kGrow = 1.25f;
    // Pixels of clear margin the painting has around the outline: past the grown quad's snapped
    // corners, so their texture coordinates stay inside the painting.
    static constexpr float kMargin = 2;
    static constexpr float kTexelsPerPixel = 4;  // fewer on a quad bigger than 256 pixels
    static constexpr int kMostTexels = 1024;  // a side
    static constexpr size_t kKept = 64;       // paintings kept

    // The quad with corners `p` in target pixels (counter-clockwise from the one whose texture
    // corner is (0, 1), as DrawList::AddQuad takes them), when it is drawn this way: its corners
    // grown by kGrow into `out`, their texture coordinates into `uv`, and the painting.
    // Nullptr when the quad sits on the pixel grid (its edges are straight already), is not a
    // parallelogram, is degenerate, or is too big.
    const Sprite* Grow(const Vec2 (&p)[4], Vec2 (&out)[4], Vec2 (&uv)[4]);

    // Texture coordinates of a target pixel position on the quad last grown (after its corners
    // have been snapped, so the painting stays where the outline is). `truncated`: for SDL's
    // software renderer, which cuts each corner's coordinate down to a whole texel and then
    // samples the nearest texel.
    Vec2 UV(Vec2 pixel, bool truncated) const;

    // Paintings used in the frame since are kept past kKept: a batch may still be drawing them.
    void BeginFrame() { ++frame_; }
    size_t kept() const { return entries_.size(); }

private:
    struct Entry {
        float width, height;  // pixels the painting spans, margins included
        int qx, qy;         // the outline's size in quarter pixels
        uint64_t used, frame;
        std::unique_ptr<Sprite> sprite;
    };
    const Entry* Painting(float lengthX, float lengthY);

    std::vector<Entry> entries_;
    uint64_t clock_ = 0, frame_ = 0;
    // The last grown quad's frame: the pixel (s, t) from its outline's corner sits at
    // origin + s * ax + t * ay; its painting spans width_ x height_ of them.
    Vec2 origin_, ax_, ay_;
    float width_ = 1, height_ = 1;
    const Sprite* painting_ = nullptr;
};

}  // namespace glint
