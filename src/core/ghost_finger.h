#pragma once
// The first lesson: on `level`, until the player's first shot ever, `finger` shows the gesture,
// a press at `from` dragged to `to` and lifted (offsets from the launcher, world units), over
// and over. Hidden while the player's own finger is down; the first shot stores
// "INTRO_AIM_SEEN" and it never shows again.
#include "platform/scene/game_object.h"
#include "platform/scene/math.h"
#include "platform/scene/object.h"
#include "platform/scene/describe.h"

namespace glint {

class GhostFinger : public Component {
public:
    GLINT_COMPONENT(GhostFinger);
    GLINT_SETTINGS(level, finger, from, to, period)
    static constexpr const char* kSeenKey = "INTRO_AIM_SEEN";

    int level = 1;
    Ref<Transform> finger;  // a sprite; its colour's alpha is faded here
    Vec2 from{-2.0f, 2.5f};
    Vec2 to{0.0f, 3.2f};
    float period = 2.0f;  // seconds of one press, drag and lift

    void OnFirstFrame() override;
    void OnUpdate() override;

private:
    void Hide();
    bool active_ = false;
    float alpha_ = 1;
};

}  // namespace glint
