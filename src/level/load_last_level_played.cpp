#include "level/load_last_level_played.h"

#include <string>

#include "level/scene_loader.h"
#include "platform/scene/log.h"
#include "platform/scene/runtime.h"
#include "platform/services/preferences.h"

namespace glint {

void LoadLastLevelPlayed::OnFirstFrame() {
    int level = Preferences::GetInt(settingsKey, defaultLevel);
    int count = runtime().scenes().sceneCount();
    // A value left by a build with more levels would strand the player in the start scene.
    if (level < 0 || level >= count) {
        Log::Warning("LoadLastLevelPlayed: stored " + settingsKey + " " + std::to_string(level) +
                         " is outside the scene list (" + std::to_string(count) + " scenes); loading " +
                         std::to_string(defaultLevel),
                     DescribeComponent(this));
        level = defaultLevel;
    }
    SceneLoader::Load(level);
}

}  // namespace glint
