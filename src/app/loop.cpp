#include "app/loop.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace glint {

namespace {
#ifdef __EMSCRIPTEN__
struct HostLoop {
    std::function<bool()> frame;
    std::function<void()> done;
};

void HostFrame(void* arg) {
    auto* loop = static_cast<HostLoop*>(arg);
    if (loop->frame()) return;
    // Cancelled first, so no later callback can arrive with the pointer deleted below.
    emscripten_cancel_main_loop();
    if (loop->done) loop->done();
    delete loop;
}
#endif
}  // namespace

bool HostOwnsLoop() {
#ifdef __EMSCRIPTEN__
    return true;
#else
    return false;
#endif
}

bool StartDisplay() {
    // Without a display server there is nothing to open (and probing would only print noise).
    if (!HostOwnsLoop() && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) return false;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || !std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy")) {
        SDL_Quit();
        return false;
    }
    return true;
}

void DriveFrames(LoopMode mode, std::function<bool()> frame, std::function<void()> done) {
#ifdef __EMSCRIPTEN__
    if (mode == LoopMode::Host) {
        // 0 fps: the browser's animation frames; no simulated infinite loop, so main returns.
        emscripten_set_main_loop_arg(HostFrame, new HostLoop{std::move(frame), std::move(done)}, 0, 0);
        return;
    }
#endif
    while (frame()) {
    }
    if (done) done();
}

}  // namespace glint
