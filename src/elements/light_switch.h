#pragma once
// A tap on its circle switches a lamp on or off: the target object (the lamp with its bulb) is
// activated or deactivated, and the sibling AudioSource, if any, clicks. Its marker shows which:
// the sibling sprite takes `onColor` while the lamp is on and `offColor` while it is off.
#include "platform/scene/describe.h"
#include "platform/scene/game_object.h"
#include "platform/scene/math.h"

namespace glint {

class AudioSource;
class CircleCollider2D;
class SpriteRenderer;

class LightSwitch : public Component {
public:
    GLINT_COMPONENT(LightSwitch);
    GLINT_SETTINGS(target, onColor, offColor)

    Ref<GameObject> target;
    Color onColor{1.0f, 0.9f, 0.45f, 1};
    Color offColor{0.4f, 0.42f, 0.5f, 1};

    void OnFirstFrame() override;
    void OnUpdate() override;
    void CheckLoadedValues(std::vector<std::pair<std::string, std::string>>& problems) const override;

private:
    void ShowState();
    Ref<CircleCollider2D> mCircle;
    Ref<SpriteRenderer> mSprite;
    Ref<AudioSource> mAudio;
};

}  // namespace glint
