#pragma once
// Image copies for camera post steps, on the current runtime's renderer.
namespace glint {

class Material;
class RenderTexture;

struct Graphics {
    // Draws all of `src` over all of `dst` (none: the screen). Without a material it is a plain
    // copy; with one, the material's blend mode and colour apply and `src` stands in for its
    // texture. False when nothing is drawn (no drawing target, no source).
    static bool Blit(RenderTexture* src, RenderTexture* dst, const Material* material = nullptr);
};

}  // namespace glint
