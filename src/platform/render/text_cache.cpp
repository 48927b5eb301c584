/*
 * Turns overlay strings into white textures through SDL_ttf and draws them tinted. Draw looks a
 * string up by size, wrapping and text; on a miss it picks one font for the whole string, renders
 * it and stores the texture. The frame counter that EndFrame advances times both the dropping of
 * idle strings and the retry of those waiting for the fallback file.
 */
#include "platform/render/text_cache.h"

#include <algorithm>
#include <chrono>
#include <filesystem>

#include <SDL.h>
#include <SDL_ttf.h>

#include "platform/render/render_device.h"
#include "platform/render/render_stats.h"
#include "platform/scene/log.h"

namespace glint {

namespace {
constexpr int kKeepFrames = 120;  // a string unused this long is made again when needed
}

TextCache::TextCache(RenderDevice& device, std::string fontPath, std::string fallbackPath, std::function<void()> fetch)
    : device_(device), fetch_(std::move(fetch)) {
    main_.path = std::move(fontPath);
    fallback_.path = std::move(fallbackPath);
    ttfReady_ = TTF_Init() == 0;
    if (!ttfReady_) Log::Error(std::string("text is not available: ") + TTF_GetError());
}

// Fonts must be closed before TTF_Quit, and the textures belong to the device's renderer, so the
// device has to outlive the cache.
TextCache::~TextCache() {
    for (auto& [size, m] : strings_)
        for (auto& [s, e] : m) SDL_DestroyTexture(e.texture);
    for (Face* face : {&main_, &fallback_})
        for (auto& [size, f] : face->fonts)
            if (f) TTF_CloseFont(f);
    if (ttfReady_) TTF_Quit();
}

// A failure marks the whole face: after one size fails to open, every size returns null, even
// those opened before.
TTF_Font* TextCache::Font(Face& face, int size) {
    if (!ttfReady_ || face.failed || face.path.empty()) return nullptr;
    auto it = face.fonts.find(size);
    if (it != face.fonts.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(face.path.c_str(), size);
    if (!f) {
        face.failed = true;
        Log::Error(std::string("could not open font: ") + TTF_GetError(), face.path);
    }
    face.fonts[size] = f;
    return f;
}

namespace {
// The next code point of UTF-8 `s` at `i` (advanced past it); a broken sequence reads as one
// byte, which no font provides.
uint32_t NextCodePoint(const std::string& s, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = byte(i);
    // The lead byte tells how many bytes follow: 0xE2 >> 4 is 14, so two. The mask 0x3F >> 2 then
    // keeps 0x2, and E2 82 AC becomes 0x20AC.
    const int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) {
        ++i;
        return 0xFFFFFFFFu;
    }
    uint32_t cp = extra == 0 ? c : c & (0x3Fu >> extra);
    for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (byte(i + static_cast<size_t>(k)) & 0x3Fu);
    i += static_cast<size_t>(extra) + 1;
    return cp;
}
}  // namespace

// The first character the main font lacks decides for the whole string; fonts are not mixed within
// it. If the fallback cannot be opened, the main font is returned.
TTF_Font* TextCache::FontFor(const std::string& text, int size, bool& waiting) {
    waiting = false;
    TTF_Font* font = Font(main_, size);
    if (!font || fallback_.path.empty()) return font;
    for (size_t i = 0; i < text.size();) {
        const uint32_t cp = NextCodePoint(text, i);
        if (cp == '\n' || cp == '\r' || cp == '\t') continue;
        if (!TTF_GlyphIsProvided32(font, cp)) {
            std::error_code ec;
            if (fetch_ && !fallback_.failed && fallback_.fonts.empty() && !std::filesystem::exists(fallback_.path, ec)) {
                if (!fetchAsked_) fetch_();
                fetchAsked_ = true;
                waiting = true;
                return font;
            }
            TTF_Font* other = Font(fallback_, size);
            return other ? other : font;
        }
    }
    return font;
}

void TextCache::Draw(const OverlayText& t, int screenHeight) {
    if (t.text.empty() || t.fontSize <= 0) return;
    // With the main font open, FontFor below cannot return null.
    if (!Font(main_, t.fontSize)) return;
    // Wrapped text is kept per width and line alignment as well.
    const int col = static_cast<int>(t.align) % 3;
    // At least 1, because 0 in the key stands for unwrapped text.
    const int wrapWidth = t.wrap ? std::max(1, static_cast<int>(t.rect.width)) : 0;
    auto& bySize = strings_[{t.fontSize, wrapWidth, t.wrap ? col : 0}];
    auto it = bySize.find(t.text);
    if (it != bySize.end() && it->second.redrawAt >= 0 && frame_ >= it->second.redrawAt) {
        SDL_DestroyTexture(it->second.texture);  // the fallback may have come: draw it again
        bySize.erase(it);
        it = bySize.end();
    }
    if (it == bySize.end()) {
        const auto start = std::chrono::steady_clock::now();
        bool waiting = false;
        TTF_Font* font = FontFor(t.text, t.fontSize, waiting);
        Entry e;
        // A retry that still finds no file sets this again, 30 frames on.
        if (waiting) e.redrawAt = frame_ + 30;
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
        // Stored even when rendering failed: the null texture keeps the string from being rendered
        // again on every draw.
        it = bySize.emplace(t.text, e).first;
        RenderStats& stats = RenderStats::Now();
        ++stats.textRenders;
        stats.textSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    Entry& e = it->second;
    e.lastUsed = frame_;
    if (!e.texture) return;
    const Rect& r = t.rect;
    // The rectangle's y runs up from the bottom, SDL's down from the top: on a screen 1080 high, y
    // 100 and height 50 give 930.
    float top = static_cast<float>(screenHeight) - (r.y + r.height);
    const int row = static_cast<int>(t.align) / 3;
    // Shifts by none, half or all of the spare width: align 5 is col 2, row 1, so right and
    // halfway down.
    float x = r.x + (r.width - static_cast<float>(e.width)) * 0.5f * static_cast<float>(col);
    float y = top + (r.height - static_cast<float>(e.height)) * 0.5f * static_cast<float>(row);
    auto u8 = [](float v) { return static_cast<Uint8>(mathf::Clamp01(v) * 255.0f + 0.5f); };
    // Set on each draw, since texts of different colours can share one texture.
    SDL_SetTextureColorMod(e.texture, u8(t.color.r), u8(t.color.g), u8(t.color.b));
    SDL_SetTextureAlphaMod(e.texture, u8(t.color.a));
    SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    SDL_FRect dst{x, y, static_cast<float>(e.width), static_cast<float>(e.height)};
    SDL_RenderCopyF(device_.renderer(), e.texture, nullptr, &dst);
    ++RenderStats::Now().drawCalls;
}

void TextCache::EndFrame() {
    ++frame_;
    // The sweep runs every 120 frames, so a string goes after 121 to 240 idle frames: last drawn
    // in frame 119 it goes at 240, in frame 120 at 360.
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
