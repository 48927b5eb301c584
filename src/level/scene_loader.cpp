#include "level/scene_loader.h"

#include <string>

#include "platform/scene/log.h"
#include "platform/scene/runtime.h"

namespace glint {

void SceneLoader::Load(int level) {
    if (loadOperation && !loadOperation->isDone) {
        Log::Warning("Load Scene in progress");
        return;
    }
    SceneManager& scenes = Runtime::Current().scenes();
    // Refused before the unload event: its subscribers would otherwise stand down for a scene
    // that stays up.
    if (level < 0 || level >= scenes.sceneCount()) {
        Log::Error("SceneLoader: scene index " + std::to_string(level) + " is outside the scene list (" +
                   std::to_string(scenes.sceneCount()) + " scenes); load skipped");
        return;
    }
    loadOperation = scenes.LoadAsync(level);  // raises unloadListeners first
}

void SceneLoader::Reload() { Load(CurrentLevelIndex()); }

int SceneLoader::CurrentLevelIndex() { return Runtime::Current().scenes().activeIndex(); }

void SceneLoader::ForgetLoadState() {
    unloadListeners.Clear();
    loadOperation.reset();
}

void SceneLoader::OnUpdate() {
    if (loadOperation && loadOperation->isDone) loadOperation.reset();
}

}  // namespace glint
