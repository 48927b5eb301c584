#pragma once
// Application-wide switches the game reaches: frame rate, outside links, quitting.
#include <functional>
#include <string>
#include <vector>

namespace glint {

// Process-wide state, reset by ResetState (a new session starts so).
class Application {
public:
    using UrlObserver = std::function<void(const std::string&)>;

    static void SetTargetFrameRate(int framesPerSecond);  // the window paces its frames by it (0 or less: 60)
    static int TargetFrameRate();  // -1: the platform's default

    // Hands the address to the system browser or store (never through a shell). Headless runs
    // only record it. An empty address is ignored with a warning.
    static void OpenURL(const std::string& url);
    static void SetHeadless(bool headless);  // headless: OpenURL and Vibrate only record
    static bool Headless();  // false unless set
    static const std::vector<std::string>& OpenedURLs();  // every address accepted, in order
    static int AddUrlObserver(UrlObserver observer);  // told each accepted address; returns an id for RemoveUrlObserver
    static void RemoveUrlObserver(int id);  // an unknown id does nothing

    // A short vibration of the device, where the platform has one (a phone's browser); headless
    // runs and desktops only record it.
    using Vibrator = std::function<void(int milliseconds)>;
    static void Vibrate(int milliseconds);  // recorded, then handed to the vibrator; 0 or less does nothing
    static void SetVibrator(Vibrator vibrator);  // the platform's (none: vibrations are only recorded)
    // The vibrations asked for since the reset, in order: the first kVibrationsKept of them (a
    // long session's record neither grows without end nor allocates in play).
    static constexpr size_t kVibrationsKept = 256;
    static const std::vector<int>& Vibrations();

    static void RequestQuit();  // the app ends its loop before the next frame
    static bool QuitRequested();  // RequestQuit was called since the last reset

    // Back to the start state: default frame rate, no addresses, no observers, no vibrations,
    // not headless.
    static void ResetState();
};

}  // namespace glint
