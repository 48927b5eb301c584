#pragma once
// Overlay text: one font per pixel size, one white texture per distinct string (tinted when
// drawn); strings not drawn for a while are dropped. A string with a character the font lacks is
// drawn in the fallback font, when there is one.
#include <array>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>

#include "platform/render/overlay.h"

struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace glint {

class RenderDevice;

class TextCache {
public:
    // `fetch`: asked once for a fallback file that is not there yet (see RenderOptions).
    TextCache(RenderDevice& device, std::string fontPath, std::string fallbackPath = {},
              std::function<void()> fetch = {});
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    void Draw(const OverlayText& t, int screenHeight);
    void EndFrame();

private:
    struct Entry {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        int lastUsed = 0;
        int redrawAt = -1;  // drawn in the main font while the fallback was on its way
    };
    // One face of the cache: its file and its fonts by size, opened at first use.
    struct Face {
        std::string path;
        bool failed = false;  // reported once, not once per frame
        std::map<int, TTF_Font*> fonts;
    };
    TTF_Font* Font(Face& face, int size);
    // The font to draw `text` in: the main one, unless it lacks a character the fallback has.
    // `waiting`: the fallback is needed but its file has not come yet.
    TTF_Font* FontFor(const std::string& text, int size, bool& waiting);

    RenderDevice& device_;
    Face main_, fallback_;
    std::function<void()> fetch_;
    bool fetchAsked_ = false;
    bool ttfReady_ = false;
    int frame_ = 0;
    // By font size, wrap width (0: one line) and the alignment of wrapped lines.
    std::map<std::array<int, 3>, std::unordered_map<std::string, Entry>> strings_;
};

}  // namespace glint
