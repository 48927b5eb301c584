#include "level/load_level_offset.h"

#include "level/scene_loader.h"
#include "platform/scene/game_object.h"
#include "platform/scene/math.h"
#include "platform/scene/runtime.h"

namespace glint {

void LoadLevelOffset::ComputeIndex() {
    index_ = mathf::SaturatingAdd(runtime().scenes().activeIndex(), offset);
    computed_ = true;
}

void LoadLevelOffset::OnFirstFrame() {
    ComputeIndex();
    if (index_ < 0 || index_ >= runtime().scenes().sceneCount()) gameObject()->SetActive(false);
}

void LoadLevelOffset::Go() {
    // Called by the play area even when this component never had its first frame (disabled):
    // without this it would load scene 0 instead of reloading.
    if (!computed_) ComputeIndex();
    SceneLoader::Load(index_);
}

}  // namespace glint
