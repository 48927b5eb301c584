/*
 * Checks the configured scene index on the first frame, deactivating the object if it is out of
 * range, and passes it to SceneLoader on Go.
 */
#include "level/load_level.h"

#include "level/scene_loader.h"
#include "platform/scene/game_object.h"
#include "platform/scene/runtime.h"

namespace glint {

void LoadLevel::OnFirstFrame() {
    if (level < 0 || level >= runtime().scenes().sceneCount()) gameObject()->SetActive(false);
}

void LoadLevel::Go() { SceneLoader::Load(level); }

}  // namespace glint
