#pragma once
// An offscreen image a camera can draw into, and a source for Graphics::Blit. The GPU image is
// made on first use by the renderer that draws into it.
#include "platform/render/render_device.h"

struct SDL_Texture;

namespace glint {

class RenderTexture {
public:
    RenderTexture(int w, int h) : width(w), height(h) {}
    int width;
    int height;
    bool bilinear = true;  // filtering when drawn scaled
    int antiAliasing = 1;  // samples requested; the SDL renderers draw with one

    // The render target on `device`, made at first use; nullptr if it cannot be made.
    SDL_Texture* Texture(RenderDevice& device);
    void Release() { texture_.Reset(); }  // the next use makes a fresh image

private:
    DeviceTexture texture_;
};

}  // namespace glint
