/*
 * Draws overlay strings through SDL_ttf, keeping the rendered textures between frames. A draw
 * finds or opens the font, finds or renders the string in white, stamps the entry with the current
 * frame number, then tints and places it. EndFrame advances that number and drops entries whose
 * stamp is too old, so it has to run once per frame for the ages to mean anything.
 */
#include "platform/render/text_cache.h"

#include <algorithm>

#include <SDL.h>
#include <SDL_ttf.h>

#include "platform/render/render_device.h"
#include "platform/scene/log.h"

namespace glint {

namespace {
constexpr int kKeepFrames = 120;  // a string unused this long is made again when needed
}

TextCache::TextCache(RenderDevice& device, std::string fontPath) : device_(device), fontPath_(std::move(fontPath)) {
    ttfReady_ = TTF_Init() == 0;
    if (!ttfReady_) Log::Error(std::string("text is not available: ") + TTF_GetError());
}

// The device's renderer must still exist here, because the textures belong to it. Fonts are closed
// before TTF_Quit shuts the library down.
TextCache::~TextCache() {
    for (auto& [size, m] : strings_)
        for (auto& [s, e] : m) SDL_DestroyTexture(e.texture);
    for (auto& [size, f] : fonts_)
        if (f) TTF_CloseFont(f);
    if (ttfReady_) TTF_Quit();
}

TTF_Font* TextCache::Font(int size) {
    // One failed open stops text at every size, since the flag is tested before the map.
    if (!ttfReady_ || fontFailed_) return nullptr;
    auto it = fonts_.find(size);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(fontPath_.c_str(), size);
    if (!f) {
        fontFailed_ = true;  // one report, not one per frame
        Log::Error(std::string("could not open font: ") + TTF_GetError(), fontPath_);
    }
    fonts_[size] = f;
    return f;
}

void TextCache::Draw(const OverlayText& t, int screenHeight) {
    if (t.text.empty() || t.fontSize <= 0) return;
    TTF_Font* font = Font(t.fontSize);
    if (!font) return;
    // Wrapped text is kept per width and line alignment as well.
    const int col = static_cast<int>(t.align) % 3;
    // SDL_ttf takes width 0 as "break only at newlines", so a wrapped rect narrower than one pixel
    // is raised to 1.
    const int wrapWidth = t.wrap ? std::max(1, static_cast<int>(t.rect.width)) : 0;
    auto& bySize = strings_[{t.fontSize, wrapWidth, t.wrap ? col : 0}];
    auto it = bySize.find(t.text);
    if (it == bySize.end()) {
        Entry e;
#if SDL_TTF_VERSION_ATLEAST(2, 20, 0)
        TTF_SetFontWrappedAlign(font, col == 0 ? TTF_WRAPPED_ALIGN_LEFT : col == 1 ? TTF_WRAPPED_ALIGN_CENTER : TTF_WRAPPED_ALIGN_RIGHT);
#endif
        SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, t.text.c_str(), SDL_Color{255, 255, 255, 255},
                                                        static_cast<Uint32>(wrapWidth));
        if (s) {
            e.texture = SDL_CreateTextureFromSurface(device_.renderer(), s);
            e.width = s->w;
            e.height = s->h;
            SDL_FreeSurface(s);
        }
        // Stored even when rendering failed: the null texture then skips the draw without
        // rendering again each frame, until the entry expires.
        it = bySize.emplace(t.text, e).first;
    }
    Entry& e = it->second;
    e.lastUsed = frame_;
    if (!e.texture) return;
    const Rect& r = t.rect;
    // The rect is measured from the bottom of the screen, SDL from the top: height 600 with y 10
    // and rect height 20 gives top 570.
    float top = static_cast<float>(screenHeight) - (r.y + r.height);
    const int row = static_cast<int>(t.align) / 3;
    // Column 0, 1 or 2 adds none, half or all of the spare width: a 40 wide text centred in 100
    // moves right by 30.
    float x = r.x + (r.width - static_cast<float>(e.width)) * 0.5f * static_cast<float>(col);
    float y = top + (r.height - static_cast<float>(e.height)) * 0.5f * static_cast<float>(row);
    auto u8 = [](float v) { return static_cast<Uint8>(mathf::Clamp01(v) * 255.0f + 0.5f); };
    SDL_SetTextureColorMod(e.texture, u8(t.color.r), u8(t.color.g), u8(t.color.b));
    SDL_SetTextureAlphaMod(e.texture, u8(t.color.a));
    SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    SDL_FRect dst{x, y, static_cast<float>(e.width), static_cast<float>(e.height)};
    SDL_RenderCopyF(device_.renderer(), e.texture, nullptr, &dst);
}

void TextCache::EndFrame() {
    ++frame_;
    // Sweeping once per 120 frames means an unused string goes 121 to 240 frames after its last
    // draw.
    if (frame_ % kKeepFrames != 0) return;
    for (auto& [size, m] : strings_)
        for (auto it = m.begin(); it != m.end();) {
            if (frame_ - it->second.lastUsed > kKeepFrames) {
                SDL_DestroyTexture(it->second.texture);
                it = m.erase(it);
            } else {
                ++it;
            }
        }
}

}  // namespace glint
