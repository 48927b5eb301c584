/*
 * Holds the application's settings, requests and records in one state object that the static
 * methods share. Addresses and vibrations are recorded first and passed on afterwards, and
 * headless mode cuts off only the last step to the platform. The frame rate and the quit request
 * are merely stored here for other code to read.
 */
#include "platform/services/application.h"

#include <SDL.h>

#include <utility>

#include "platform/scene/log.h"

namespace glint {
namespace {
struct ApplicationState {
    int targetFrameRate = -1;
    bool headless = false;
    bool quitRequested = false;
    std::vector<std::string> openedUrls;
    std::vector<std::pair<int, Application::UrlObserver>> observers;
    std::vector<int> vibrations = [] {
        std::vector<int> v;
        v.reserve(Application::kVibrationsKept);
        return v;
    }();
    Application::Vibrator vibrator;
    int nextId = 1;
};
// Built on the first call, so it is ready even when another static initialiser calls in early.
ApplicationState& State() {
    static ApplicationState state;
    return state;
}
}  // namespace

void Application::SetTargetFrameRate(int framesPerSecond) { State().targetFrameRate = framesPerSecond; }
int Application::TargetFrameRate() { return State().targetFrameRate; }

void Application::OpenURL(const std::string& url) {
    auto& s = State();
    if (url.empty()) {
        Log::Warning("OpenURL called with an empty address; ignored", "application");
        return;
    }
    s.openedUrls.push_back(url);
    // A change to the observers during the loop counts from the next address: one removed by an
    // earlier observer is still told this one.
    auto observers = s.observers;  // an observer may remove itself
    for (auto& [id, observer] : observers) observer(url);
    if (s.headless) return;
    // SDL hands the address to the desktop or OS as a single argument: no shell parses it.
    if (SDL_OpenURL(url.c_str()) != 0)
        Log::Warning(std::string("Could not open the address: ") + SDL_GetError(), url);
}

void Application::SetHeadless(bool headless) { State().headless = headless; }
bool Application::Headless() { return State().headless; }
const std::vector<std::string>& Application::OpenedURLs() { return State().openedUrls; }

int Application::AddUrlObserver(UrlObserver observer) {
    auto& s = State();
    s.observers.emplace_back(s.nextId, std::move(observer));
    return s.nextId++;
}
void Application::RemoveUrlObserver(int id) {
    std::erase_if(State().observers, [id](const auto& entry) { return entry.first == id; });
}

void Application::Vibrate(int milliseconds) {
    if (milliseconds <= 0) return;
    auto& s = State();
    // Past the limit only the record stops: vibration 257 still reaches the vibrator.
    if (s.vibrations.size() < kVibrationsKept) s.vibrations.push_back(milliseconds);  // room made at the reset
    if (s.vibrator && !s.headless) s.vibrator(milliseconds);
}
void Application::SetVibrator(Vibrator vibrator) { State().vibrator = std::move(vibrator); }
const std::vector<int>& Application::Vibrations() { return State().vibrations; }

void Application::RequestQuit() { State().quitRequested = true; }
bool Application::QuitRequested() { return State().quitRequested; }

// The vibrator goes too, so it must be set again after a reset.
void Application::ResetState() {
    // After ids 1 and 2 the next is 3 even across a reset, so a late removal of id 1 cannot hit a
    // newer observer.
    int nextId = State().nextId;  // ids stay unique across resets
    State() = ApplicationState{};
    State().nextId = nextId;
}

}  // namespace glint
