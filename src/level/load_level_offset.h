#pragma once
// Loads the active scene plus an offset: next (+1), previous (-1) or the same level (0).
// The control hides itself when the target lies outside the scene list.
#include "platform/scene/describe.h"
#include "platform/scene/game_object.h"

namespace glint {

class LoadLevelOffset : public Component {
public:
    GLINT_COMPONENT(LoadLevelOffset);
    GLINT_SETTINGS(offset)
    GLINT_OPERATIONS(Go)

    int offset = 0;

    void OnFirstFrame() override;
    void Go();

    int index() const { return index_; }

private:
    void ComputeIndex();

    int index_ = 0;
    bool computed_ = false;
};

}  // namespace glint
