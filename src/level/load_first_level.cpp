/*
 * Starts a routine that waits for the end of the frame, then hands scene 1 to SceneLoader.
 */
#include "level/load_first_level.h"

#include "level/scene_loader.h"

namespace glint {

void LoadFirstLevel::OnFirstFrame() { StartRoutine(LoadAtEndOfFrame()); }

Routine LoadFirstLevel::LoadAtEndOfFrame() {
    co_await EndOfFrame();
    SceneLoader::Load(1);
}

}  // namespace glint
