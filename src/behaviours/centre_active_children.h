#pragma once
// Lays the active children of a UI object in a centred row, `spacing` reference pixels apart, so
// a row of slots some of which hid themselves stays centred. Acts at its first frame, after the
// children's own (order in the registry).
#include "platform/scene/game_object.h"
#include "platform/scene/describe.h"

namespace glint {

class CentreActiveChildren : public Component {
public:
    GLINT_COMPONENT(CentreActiveChildren);
    GLINT_SETTINGS(spacing)
    // 200: after the slots' own first frames (the summary's hide at 100).
    static constexpr int kExecutionOrder = 200;
    float spacing = 150;

    void OnFirstFrame() override;
};

}  // namespace glint
