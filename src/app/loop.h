#pragma once
// How the game's frames are driven: one contract for the window, headless runs and the browser.
// A frame function does one frame and returns false to stop. Blocking calls it until then
// (headless runs, the desktop window); Host gives it to the host's frame callback where the
// host owns the loop (a browser's animation frames), returning at once, and calls `done` after
// the last frame. On desktop Host is Blocking.
#include <functional>

namespace glint {

enum class LoopMode { Blocking, Host };

void DriveFrames(LoopMode mode, std::function<bool()> frame, std::function<void()> done = {});

// Starts SDL's video where there is a display to open a window on; false (SDL left as it was)
// without a display server, or where only the offscreen or dummy drivers would run. In a
// browser the page's canvas is the display.
bool StartDisplay();

// True where Host returns before the frames run (so what they use must outlive the caller).
bool HostOwnsLoop();

}  // namespace glint
