#pragma once
// One call that gives a runtime every platform module: components registered, systems
// installed in frame order (input, UI, physics, audio, rendering) and, when a project folder
// is given, its level data. The app, the headless runner and the tests all start this way.
#include <string>

#include "platform/render/render_system.h"

namespace glint {

class InputSystem;
class UiSystem;
class PhysicsWorld;
class AudioSystem;
class LevelData;

// What InstallPlatform sets up.
struct PlatformOptions {
    std::string project;        // project folder; empty: no level data
    RenderOptions render;       // headless by default (visibility still works)
    bool audioDevice = false;   // open a real audio device
};

// The installed systems, owned by the runtime (valid while it lives).
struct Platform {
    InputSystem* input = nullptr;
    UiSystem* ui = nullptr;
    PhysicsWorld* physics = nullptr;
    AudioSystem* audio = nullptr;
    RenderSystem* render = nullptr;
    LevelData* data = nullptr;  // null when there is no project or it failed to load
};

void RegisterPlatformModules();  // every platform component type in the global registry; again does nothing new
Platform InstallPlatform(Runtime& rt, const PlatformOptions& options);  // installs each system once (one already there is kept); level-data problems are logged

}  // namespace glint
