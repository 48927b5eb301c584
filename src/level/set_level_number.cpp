/*
 * Writes the active scene's index into the Text beside it once, on the first frame, and throws if
 * there is no Text.
 */
#include "level/set_level_number.h"

#include <string>

#include "level/scene_loader.h"
#include "platform/scene/runtime.h"
#include "platform/ui/text.h"

namespace glint {

void SetLevelNumber::OnFirstFrame() {
    auto* text = GetComponent<Text>();
    if (!text) throw RuntimeError("SetLevelNumber: no Text on its object");
    text->text = std::to_string(SceneLoader::CurrentLevelIndex());
}

}  // namespace glint
