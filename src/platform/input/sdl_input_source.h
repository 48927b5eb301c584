#pragma once
// Input from SDL events. The app feeds every event it polls and tells the source the window's
// logical size; the source turns SDL's top-left window coordinates into screen pixels with the
// origin at the bottom-left. SDL finger ids become small ids (0 for the first finger down).
// Mouse events that SDL synthesises from touches are dropped: the fingers already count.
#include <cstdint>
#include <vector>

#include <SDL.h>

#include "platform/input/input_source.h"

namespace glint {

class SdlInputSource : public InputSource {
public:
    SdlInputSource();  // logical size: Screen::width x Screen::height
    void SetWindowSize(int logicalWidth, int logicalHeight);
    void Feed(const SDL_Event& e);
    void Poll(std::vector<InputEvent>& out) override;

private:
    int FingerId(SDL_FingerID sdl, bool create);
    void Release(SDL_FingerID sdl);
    Vec2 FromWindow(float x, float y) const { return {x, static_cast<float>(height_) - y}; }

    int width_, height_;
    std::vector<InputEvent> queue_;
    std::vector<std::pair<SDL_FingerID, int>> fingers_;
};

Key KeyFromSdl(SDL_Keycode code);

}  // namespace glint
