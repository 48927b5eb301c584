#pragma once
// Help for a stuck player. HintControl, on a HUD control, shows itself once `lossesBeforeHint`
// shots were lost in this level and the level has a shipped solution; pressed, it stores
// "LEVEL_NNN_HINT" = 1, reports the "HintUsed" event with the level, and asks the scene's
// HintDisplay to show the solution. HintDisplay, beside the launcher, marks the solution's
// set-up taps and drags with `markers` and lays `line` faintly along its launch direction.
#include <string>
#include <vector>

#include "platform/scene/game_object.h"
#include "platform/scene/math.h"
#include "platform/scene/object.h"
#include "platform/scene/describe.h"

namespace glint {

class LauncherBehavior;

// What a shipped solution (solutions/NNN.json in the project folder) says to do.
struct SolutionHint {
    std::vector<Vec2> moves;  // world points of the set-up taps, drag starts and drag ends
    bool hasLaunch = false;
    Vec2 launchPoint;          // where the finger is released to fire
};

// False when the level has no readable solution.
bool ReadSolutionHint(const std::string& projectRoot, int level, SolutionHint& out);

class HintDisplay : public Component {
public:
    GLINT_COMPONENT(HintDisplay);
    GLINT_SETTINGS(launcher, markers, line, lineLength)
    Ref<LauncherBehavior> launcher;
    std::vector<Ref<Transform>> markers;  // hidden until shown; extra moves go unmarked
    Ref<Transform> line;                  // a box sprite along its +y
    float lineLength = 12;

    bool shown() const { return shown_; }
    void OnFirstFrame() override;
    void Show(const SolutionHint& hint);

private:
    bool shown_ = false;
};

class HintControl : public Component {
public:
    GLINT_COMPONENT(HintControl);
    GLINT_SETTINGS(lossesBeforeHint)
    GLINT_OPERATIONS(Go)
    int lossesBeforeHint = 3;

    void OnFirstFrame() override;
    void Go();
};

}  // namespace glint
