#pragma once
// A running game: one runtime with every platform module and every game component, the
// project's level data, and the process-wide services (preferences, analytics) it writes to.
// The window, the headless runner, the demo and the end-to-end tests all run a Session.
#include <map>
#include <memory>
#include <string>

#include "platform/setup/platform_setup.h"
#include "platform/scene/runtime.h"

namespace glint {

class PreferencesStore;
class AnalyticsSink;

struct SessionOptions {
    std::string assets = "assets";
    RenderOptions render;                // headless (no drawing) by default
    bool audioDevice = false;
    // Preferences: a SQLite store in dataDir (or the user's data folder when persistent and
    // dataDir is empty); otherwise a fresh memory store, filled from initialPrefs.
    bool persistentPrefs = false;
    std::string dataDir;
    std::map<std::string, int> initialPrefs;
    bool analyticsToFile = false;        // JSON lines in the data folder
    bool analytics = true;               // false: no usage event is made at all
    uint32_t seed = 1;
    bool headless = true;                // outside links are recorded, not opened
    bool editMode = false;               // only the types that run while a level is built
    bool introCards = true;              // false: no first-time card stands before a level (tools)
    // Seconds a level takes to fade out before the next one loads (and fades in): a player's
    // window or page. Headless runs, tests and replays load at once.
    float levelFadeOut = 0;
};

// Registers every game component (and the platform's); safe to call again.
void RegisterGameModules();

// Everything this process keeps outside a runtime starts clean (loads, counters, listeners,
// cached counts, the application's state), so a session sees nothing of an earlier one in the
// same process: a test, the editor's play session, the demo's next level.
void ResetProcessWideState();

class Session {
public:
    explicit Session(const SessionOptions& options);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    bool ok() const { return platform_.data != nullptr; }
    Runtime& runtime() { return *rt_; }
    Platform& platform() { return platform_; }

    // Loads scene `index` at once; false (logged) when it cannot be built.
    bool Start(int index);
    void Frame(float dt = 1.0f / 60.0f) { rt_->Frame(dt); }

private:
    std::unique_ptr<PreferencesStore> prefs_;
    std::unique_ptr<AnalyticsSink> analytics_;
    std::unique_ptr<Runtime> rt_;
    Platform platform_;
};

}  // namespace glint
