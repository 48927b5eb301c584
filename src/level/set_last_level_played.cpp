/*
 * Stores the active scene's index under settingsKey on the first frame.
 */
#include "level/set_last_level_played.h"

#include "level/scene_loader.h"
#include "platform/services/preferences.h"

namespace glint {

void SetLastLevelPlayed::OnFirstFrame() { Preferences::SetInt(settingsKey, SceneLoader::CurrentLevelIndex()); }

}  // namespace glint
