#include "app/window.h"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "app/browser_names.h"
#endif

#include <algorithm>
#include <cstdio>
#include <memory>

#include "app/loop.h"
#include "app/page.h"
#include "app/session.h"
#include "app/trace.h"
#include "level/menu_behavior.h"
#include "level/progress_keys.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_system.h"
#include "settings/audio_mixer_parameter_toggle_behavior.h"
#include "platform/render/camera.h"
#include "platform/render/render_stats.h"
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
            if (auto* audio = session->platform().audio) audio->SetDevicePaused(hidden);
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
    if (!StartDisplay()) return -1;
    auto game = std::make_unique<WindowGame>();
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    int w = Screen::kDefaultWidth, h = Screen::kDefaultHeight;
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
            Screen::SetDefault();
        }
    } else {
        Screen::SetDefault();
    }
    SDL_RenderSetLogicalSize(game->renderer, Screen::width, Screen::height);  // letterboxed portrait
    if (browser) Application::SetVibrator([](int ms) { page::Vibrate(ms); });

    SessionOptions so;
    so.assets = assets;
    so.render = RenderOptions::Window(game->renderer);
    so.render.presentAtEndOfFrame = browser;
    if (browser) {  // the page's text font and the full one behind it (web/pre.js, build-web.sh)
        so.render.fontPath = "/fonts/text.ttf";
        so.render.fallbackFontPath = "/fonts/fallback.ttf";
        so.render.fetchFallbackFont = [] { page::FetchFallbackFont(); };
    }
    so.audioDevice = true;
    so.persistentPrefs = true;
    so.dataDir = dataDir;
    so.analyticsToFile = analytics;
    so.analytics = analytics;
    so.headless = false;
    so.levelFadeOut = 0.2f;  // the level fades out in this, then the next fades in from the field's colour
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
    // The game ends by quitting or closing the window, never with a failure: the code is 0.
    DriveFrames(LoopMode::Host, [running] { return running->Frame(); },
              [running] {
                  shown = nullptr;
                  delete running;
              });
    return 0;
}

#ifdef __EMSCRIPTEN__
// For the page's tests: the menu page shown (the scene's MenuBehavior state), or -1.
extern "C" EMSCRIPTEN_KEEPALIVE int GLINT_EXPORT_MENU_PAGE() {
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
extern "C" EMSCRIPTEN_KEEPALIVE int GLINT_EXPORT_WORLD_TO_SCREEN(float x, float y, float* out) {
    glint::Camera* cam = glint::Camera::main();
    if (!cam) return 0;
    glint::Vec3 s = cam->WorldToScreenPoint({x, y, 0});
    out[0] = s.x / static_cast<float>(glint::Screen::width);
    out[1] = s.y / static_cast<float>(glint::Screen::height);
    out[2] = static_cast<float>(glint::Screen::width);
    out[3] = static_cast<float>(glint::Screen::height);
    return 1;
}

// For the page's benchmark: the calls the renderer has handed SDL so far (clears, fills, copies
// and geometry batches), to draw as many on a ceiling page of the same size.
extern "C" EMSCRIPTEN_KEEPALIVE double glint_draw_calls() { return static_cast<double>(glint::RenderStats::Now().drawCalls); }

// For the page's tests: the loudest sample of the master, the music and the effects since the
// last call, written to out[0..2], and the frames the device pulled meanwhile (0: no sound yet).
extern "C" EMSCRIPTEN_KEEPALIVE int GLINT_EXPORT_AUDIO_METER(float* out) {
    glint::Runtime* rt = glint::Runtime::CurrentOrNull();
    glint::AudioSystem* audio = rt ? rt->GetSystem<glint::AudioSystem>() : nullptr;
    if (!audio) return 0;
    const glint::MixEngine::Meter m = audio->engine().TakeMeter();
    const glint::AudioMixer& mixer = *glint::AudioMixer::Main();
    auto group = [&](const char* name) {
        const int g = mixer.FindGroup(name);
        return g >= 0 && g < static_cast<int>(m.groups.size()) ? m.groups[static_cast<size_t>(g)] : 0.0f;
    };
    out[0] = m.master;
    out[1] = group("Music");
    out[2] = group("SFX");
    return static_cast<int>(m.frames);
}

// For the page's tests: flips a sound switch (0 the music, 1 the effects) the way its toggle on
// the settings page does, through that toggle's own component; false when the scene has none.
extern "C" EMSCRIPTEN_KEEPALIVE int GLINT_EXPORT_SOUND_SWITCH(int effects, int on) {
    glint::Runtime* rt = glint::Runtime::CurrentOrNull();
    if (!rt) return 0;
    const std::string& key = effects ? glint::ProgressKeys::kSettingsSfx : glint::ProgressKeys::kSettingsBgm;
    std::vector<glint::AudioMixerParameterToggleBehavior*> toggles;
    rt->FindAll(toggles, true);
    for (auto* t : toggles)
        if (t->playerPrefsKey == key) {
            t->OnToggle((on != 0) != t->invert);
            return 1;
        }
    return 0;
}
#endif
