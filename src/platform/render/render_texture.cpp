/*
 * Gives the pixel size of a drawing target and makes a render texture's SDL image on first use,
 * keeping it for later calls on that device.
 */
#include "platform/render/render_texture.h"

#include <string>

#include <SDL.h>

#include "platform/render/screen.h"
#include "platform/scene/log.h"
#include "platform/scene/math.h"

namespace glint {

Vec2 RenderTargetSize(const RenderTexture* t) {
    if (t) return {static_cast<float>(t->width), static_cast<float>(t->height)};
    return {static_cast<float>(Screen::width), static_cast<float>(Screen::height)};
}

SDL_Texture* RenderTexture::Texture(RenderDevice& device) {
    // A kept image is returned before the size is looked at, so new width, height or bilinear
    // values count only after Release.
    if (SDL_Texture* t = texture_.Get(device)) return t;
    if (width <= 0 || height <= 0) {
        Log::Error("render texture of size " + std::to_string(width) + "x" + std::to_string(height) + " cannot be made");
        return nullptr;
    }
    SDL_Texture* t = SDL_CreateTexture(device.renderer(), SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width, height);
    // Nothing is stored on failure, so the next call tries again.
    if (!t) {
        Log::Error(std::string("could not make a render texture: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureScaleMode(t, bilinear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    texture_.Set(device, t);
    return t;
}

}  // namespace glint
