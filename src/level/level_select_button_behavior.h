#pragma once
// A level button, named with its level number. Open levels (at most one above the highest
// completed) show their number and load their level; locked ones show the "Lock" child's image
// and cannot be pressed; an open level cleared after its hint was used shows the optional
// "Hinted" child. The object also carries a LoadLevel and a Button.
#include "platform/scene/describe.h"
#include "platform/scene/game_object.h"

namespace glint {

class LevelSelectButtonBehavior : public Component {
public:
    GLINT_COMPONENT(LevelSelectButtonBehavior);
    // Sets LoadLevel.level before LoadLevel's first frame judges it, so a button past the
    // scene list hides.
    static constexpr int kExecutionOrder = -10;

    void OnFirstFrame() override;
    // Judges the button again from its current name and the stored progress (a page of the
    // level select renames its buttons); the locked look of an earlier call is undone first.
    void Refresh();

private:
    void SetupDisabledButton();
    void SetupEnabledButton(int level);
    bool judged_ = false;
    bool interactable_ = true;  // as the level data made it
};

}  // namespace glint
