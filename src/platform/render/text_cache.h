#pragma once
// Overlay text: one font per pixel size, one white texture per distinct string (tinted when
// drawn); strings not drawn for a while are dropped.
#include <array>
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
    TextCache(RenderDevice& device, std::string fontPath);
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
    };
    TTF_Font* Font(int size);

    RenderDevice& device_;
    std::string fontPath_;
    bool ttfReady_ = false;
    bool fontFailed_ = false;
    int frame_ = 0;
    std::map<int, TTF_Font*> fonts_;
    // By font size, wrap width (0: one line) and the alignment of wrapped lines.
    std::map<std::array<int, 3>, std::unordered_map<std::string, Entry>> strings_;
};

}  // namespace glint
