#include "app/window.h"

#include <SDL.h>
#include <SDL_mixer.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "app/loop.h"
#include "app/page.h"
#include "app/session.h"
#include "app/trace.h"
#include "level/menu_behavior.h"
#include "platform/render/camera.h"
#include "platform/scene/time.h"
#include "platform/input/input_system.h"
#include "platform/input/sdl_input_source.h"
#include "platform/render/screen.h"
#include "platform/scene/log.h"
#include "platform/services/application.h"
#include "platform/services/preferences.h"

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

// Everything a running window owns; on the heap, since in a browser the frames run after
// RunWindow has returned.
struct WindowGame {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<Session> session;
    std::shared_ptr<SdlInputSource> source;
    std::unique_ptr<TraceRecorder> trace;
    size_t traceSent = 0;
    Uint64 last = 0;
    double freq = 1;
    bool hidden = false;
    bool firstFrame = true;
    int prefsObserver = -1;
    int code = 0;
    double maxPixelRatio = page::kMaxPixelRatio;

    ~WindowGame() {
        if (prefsObserver >= 0) Preferences::RemoveObserver(prefsObserver);
        if (session) session->runtime().Quit();
        session.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }

    // In a page the canvas follows the page's size; the game keeps its logical size, letterboxed.
    void FollowPage() {
        int w = 0, h = 0;
        if (!page::CanvasPixels(w, h, maxPixelRatio)) return;
        int cw = 0, ch = 0;
        SDL_GetWindowSize(window, &cw, &ch);
        if (cw != w || ch != h) SDL_SetWindowSize(window, w, h);
    }

    // While the page is hidden the clock and the sound stop; the frame after is a normal one.
    bool PausedForPage() {
        bool nowHidden = page::Hidden();
        if (nowHidden != hidden) {
            hidden = nowHidden;
            if (SDL_WasInit(SDL_INIT_AUDIO)) {
                if (hidden) {
                    Mix_Pause(-1);
                    Mix_PauseMusic();
                } else {
                    Mix_Resume(-1);
                    Mix_ResumeMusic();
                }
            }
            if (hidden) page::SyncStorage();
        }
        if (hidden) last = SDL_GetPerformanceCounter();
        return hidden;
    }

    bool Frame() {
        if (page::InBrowser()) {
            if (PausedForPage()) return true;
            FollowPage();
        }
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) return false;
            source->Feed(e);
        }
        if (Application::QuitRequested()) return false;
        Uint64 now = SDL_GetPerformanceCounter();
        double dt = static_cast<double>(now - last) / freq;
        if (!HostOwnsLoop()) {  // the browser paces frames itself
            int fps = Application::TargetFrameRate() > 0 ? Application::TargetFrameRate() : 60;
            double budget = 1.0 / fps;
            if (dt < budget) {
                SDL_Delay(static_cast<Uint32>((budget - dt) * 1000.0));
                now = SDL_GetPerformanceCounter();
                dt = static_cast<double>(now - last) / freq;
            }
        }
        last = now;
        session->Frame(static_cast<float>(dt > 0.1 ? 0.1 : dt));  // a long stall is not a jump
        double workMs = static_cast<double>(SDL_GetPerformanceCounter() - now) * 1000.0 / freq;
        if (firstFrame) {
            firstFrame = false;
            page::FirstFrameShown();
        }
        if (trace) {
            const auto& events = trace->events();
            nlohmann::json fresh = nlohmann::json::array();
            for (; traceSent < events.size(); ++traceSent) fresh.push_back(events[traceSent]);
            nlohmann::json prefs = nlohmann::json::object();
            for (auto& [k, v] : Preferences::Store().All()) prefs[k] = v;
            page::SendTrace(fresh.dump(), prefs.dump(), Time::frameCount, workMs);
        }
        return true;
    }
};

WindowGame* shown = nullptr;  // the running game, for the page's tests
}  // namespace

int RunWindow(const std::string& assets, const std::string& dataDir, bool analytics) {
    const bool browser = page::InBrowser();
    // Without a display server there is nothing to open (and probing would only print noise).
    if (!browser && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) return -1;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return -1;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || !std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy")) {
        SDL_Quit();
        return -1;
    }
    auto game = std::make_unique<WindowGame>();
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    int w = 720, h = 1280;
    // A page starts at 1x: the renderer decides how far past it the canvas goes.
    if (!page::CanvasPixels(w, h, 1.0)) FitToDisplay(w, h);
    // In a page the window is sized in drawing-buffer pixels (page::CanvasPixels), so no high-DPI flag.
    game->window = SDL_CreateWindow("Glint", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                    browser ? 0 : SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!game->window) return -1;
    game->renderer = SDL_CreateRenderer(game->window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!game->renderer) game->renderer = SDL_CreateRenderer(game->window, -1, SDL_RENDERER_SOFTWARE);
    if (!game->renderer) {
        std::fprintf(stderr, "glint: cannot create a renderer: %s\n", SDL_GetError());
        return 1;
    }
    if (browser) {
        // With WebGL the canvas takes the device's pixels (up to 3x), and the game draws its 9:16
        // screen at the largest size that fits them, so nothing is stretched afterwards. Without
        // it (the software rasteriser) the page stays at 1x.
        SDL_RendererInfo info{};
        if (SDL_GetRendererInfo(game->renderer, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE))
            game->maxPixelRatio = 1.0;
        game->FollowPage();
        if (page::CanvasPixels(w, h, game->maxPixelRatio)) {
            // Width-limited (a phone) or height-limited (a wide window: a centred column).
            if (w * 16 <= h * 9)
                Screen::Set(std::max(w, 90), std::max(w, 90) * 16 / 9);
            else
                Screen::Set(std::max(h, 160) * 9 / 16, std::max(h, 160));
        } else {
            Screen::Set(720, 1280);
        }
    } else {
        Screen::Set(720, 1280);
    }
    SDL_RenderSetLogicalSize(game->renderer, Screen::width, Screen::height);  // letterboxed portrait
    if (browser) Application::SetVibrator([](int ms) { page::Vibrate(ms); });

    SessionOptions so;
    so.assets = assets;
    so.render = RenderOptions::Window(game->renderer);
    so.render.presentAtEndOfFrame = browser;
    so.audioDevice = true;
    so.persistentPrefs = true;
    so.dataDir = dataDir;
    so.analyticsToFile = analytics;
    so.analytics = analytics;
    so.headless = false;
    if (browser && dataDir.empty()) {
        so.dataDir = page::StorageFolder();
        if (so.dataDir.empty()) {
            // A private window may refuse storage: play on, and say that nothing is kept.
            so.persistentPrefs = false;
            so.analyticsToFile = false;
            page::Notice("This browser window does not allow saving: progress lasts until the page is closed.");
        }
    }
    game->session = std::make_unique<Session>(so);
    int first = page::StartScene();  // a page's link may open one level directly
    if (!game->session->ok() || !game->session->Start(first >= 0 ? first : 0)) {
        std::fprintf(stderr, "glint: the game cannot start (see the errors above)\n");
        return 1;
    }
    if (browser && so.persistentPrefs)  // every committed write goes through to the browser's storage
        game->prefsObserver = Preferences::AddObserver([](const PrefChange&) { page::SyncStorage(); });
    if (page::WantsTrace()) game->trace = std::make_unique<TraceRecorder>(game->session->runtime());
    game->source = std::make_shared<SdlInputSource>();
    game->source->SetWindowSize(Screen::width, Screen::height);
    game->session->platform().input->SetSource(game->source);
    game->last = SDL_GetPerformanceCounter();
    game->freq = static_cast<double>(SDL_GetPerformanceFrequency());

    WindowGame* running = game.release();
    shown = running;
    int code = 0;
    DriveFrames(LoopMode::Host, [running] { return running->Frame(); },
              [running, &code] {
                  if (!HostOwnsLoop()) code = running->code;
                  shown = nullptr;
                  delete running;
              });
    return code;
}

#ifdef __EMSCRIPTEN__
// For the page's tests: the menu page shown (the scene's MenuBehavior state), or -1.
extern "C" EMSCRIPTEN_KEEPALIVE int glint_menu_page() {
    if (!shown || !shown->session) return -1;
    auto* menu = shown->session->runtime().FindFirst<MenuBehavior>();
    return menu ? menu->selected() : -1;
}
#endif

}  // namespace glint

#ifdef __EMSCRIPTEN__
// For the page's tests: where a world point is on the game's screen, as fractions of its width
// and height from the bottom-left, written to out[0..1]; false without a main camera. out[2..3]
// get the screen's size in pixels.
extern "C" EMSCRIPTEN_KEEPALIVE int glint_world_to_screen(float x, float y, float* out) {
    glint::Camera* cam = glint::Camera::main();
    if (!cam) return 0;
    glint::Vec3 s = cam->WorldToScreenPoint({x, y, 0});
    out[0] = s.x / static_cast<float>(glint::Screen::width);
    out[1] = s.y / static_cast<float>(glint::Screen::height);
    out[2] = static_cast<float>(glint::Screen::width);
    out[3] = static_cast<float>(glint::Screen::height);
    return 1;
}
#endif
