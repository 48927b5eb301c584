#include "app/window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/session.h"
#include "platform/input/input_system.h"
#include "platform/input/sdl_input_source.h"
#include "platform/render/screen.h"
#include "platform/scene/log.h"
#include "platform/services/application.h"

namespace glint {

namespace {
// The game's own size where the screen has room; scaled down (same shape) where it has not.
void FitToDisplay(int& width, int& height) {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
    const double scale = std::min({1.0, 0.95 * usable.w / width, 0.95 * usable.h / height});
    width = static_cast<int>(width * scale);
    height = static_cast<int>(height * scale);
}
}  // namespace

int RunWindow(const std::string& assets, const std::string& dataDir, bool analytics) {
    // Without a display server there is nothing to open (and probing would only print noise).
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) return -1;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return -1;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || !std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy")) {
        SDL_Quit();
        return -1;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    int width = 720, height = 1280;
    FitToDisplay(width, height);
    SDL_Window* window = SDL_CreateWindow("Glint", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        SDL_Quit();
        return -1;
    }
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        std::fprintf(stderr, "glint: cannot create a renderer: %s\n", SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_Quit();
        return 1;
    }
    Screen::Set(720, 1280);
    SDL_RenderSetLogicalSize(renderer, Screen::width, Screen::height);  // letterboxed portrait

    int code = 0;
    {
        SessionOptions so;
        so.assets = assets;
        so.render = RenderOptions::Window(renderer);
        so.audioDevice = true;
        so.persistentPrefs = true;
        so.dataDir = dataDir;
        so.analyticsToFile = analytics;
        so.analytics = analytics;
        so.headless = false;
        Session session(so);
        if (!session.ok() || !session.Start(0)) {
            std::fprintf(stderr, "glint: the game cannot start (see the errors above)\n");
            code = 1;
        } else {
            auto source = std::make_shared<SdlInputSource>();
            source->SetWindowSize(Screen::width, Screen::height);
            session.platform().input->SetSource(source);
            Uint64 last = SDL_GetPerformanceCounter();
            const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
            bool running = true;
            while (running && !Application::QuitRequested()) {
                SDL_Event e;
                while (SDL_PollEvent(&e)) {
                    if (e.type == SDL_QUIT) running = false;
                    source->Feed(e);
                }
                int fps = Application::TargetFrameRate() > 0 ? Application::TargetFrameRate() : 60;
                Uint64 now = SDL_GetPerformanceCounter();
                double dt = static_cast<double>(now - last) / freq;
                double budget = 1.0 / fps;
                if (dt < budget) {
                    SDL_Delay(static_cast<Uint32>((budget - dt) * 1000.0));
                    now = SDL_GetPerformanceCounter();
                    dt = static_cast<double>(now - last) / freq;
                }
                last = now;
                session.Frame(static_cast<float>(dt > 0.1 ? 0.1 : dt));  // a long stall is not a jump
            }
            session.runtime().Quit();
        }
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return code;
}

}  // namespace glint
