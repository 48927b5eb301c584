#pragma once
// The screen in pixels. Screen coordinates put the origin at the bottom-left corner with y up;
// the SDL input source flips SDL's top-left window coordinates into this frame.
namespace glint {

struct Screen {
    static int width;   // 720 x 1280 portrait by default (the logical size of the window)
    static int height;
    static void Set(int w, int h) { width = w; height = h; }
};

}  // namespace glint
