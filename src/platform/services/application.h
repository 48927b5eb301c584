#pragma once
// Application-wide switches the game reaches: frame rate, outside links, quitting.
#include <functional>
#include <string>
#include <vector>

namespace glint {

class Application {
public:
    using UrlObserver = std::function<void(const std::string&)>;

    static void SetTargetFrameRate(int framesPerSecond);
    static int TargetFrameRate();  // -1: the platform's default

    // Hands the address to the system browser or store (never through a shell). Headless runs
    // only record it. An empty address is ignored with a warning.
    static void OpenURL(const std::string& url);
    static void SetHeadless(bool headless);
    static bool Headless();
    static const std::vector<std::string>& OpenedURLs();  // every address accepted, in order
    static int AddUrlObserver(UrlObserver observer);
    static void RemoveUrlObserver(int id);

    // A short vibration of the device, where the platform has one (a phone's browser); headless
    // runs and desktops only record it.
    using Vibrator = std::function<void(int milliseconds)>;
    static void Vibrate(int milliseconds);
    static void SetVibrator(Vibrator vibrator);
    // The vibrations asked for since the reset, in order: the first kVibrationsKept of them (a
    // long session's record neither grows without end nor allocates in play).
    static constexpr size_t kVibrationsKept = 256;
    static const std::vector<int>& Vibrations();

    static void RequestQuit();
    static bool QuitRequested();

    // Back to the start state: default frame rate, no addresses, no observers, no vibrations,
    // not headless.
    static void ResetState();
};

}  // namespace glint
