#pragma once
// The screen in pixels. Screen coordinates put the origin at the bottom-left corner with y up;
// the SDL input source flips SDL's top-left window coordinates into this frame.
namespace glint {

struct Screen {
    // The game's logical portrait size: the window's, headless runs' and the editor's.
    static constexpr int kDefaultWidth = 720;
    static constexpr int kDefaultHeight = 1280;
    static int width;   // kDefaultWidth x kDefaultHeight until set
    static int height;
    static void Set(int w, int h) { width = w; height = h; }
    static void SetDefault() { Set(kDefaultWidth, kDefaultHeight); }
};

}  // namespace glint
