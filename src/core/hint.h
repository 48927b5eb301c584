#pragma once
// Help for a stuck player, in three steps. HintControl, on a HUD control, shows itself once
// `lossesBeforeHint` shots were lost in this level and the level has a hint file; each press
// shows one step more (the first set-up move, or the shot's first leg when there is no set-up;
// then the shot's first leg; then the whole line), stores the step reached in "LEVEL_NNN_HINT",
// and reports the "HintUsed" event with the level. HintDisplay, beside the launcher, marks the
// set-up taps and drags with `markers` and lays `line` (and copies of it) along the shot's legs.
#include <string>
#include <utility>
#include <vector>

#include "platform/scene/describe.h"
#include "platform/scene/game_object.h"
#include "platform/scene/math.h"
#include "platform/scene/object.h"

namespace glint {

class LauncherBehavior;

// A level's hint (hints/NNN.json in the project folder, written by `glint solve --write`): a
// simplest win, as a timeline, and the legs of the shot's flight.
//   {"events": [... the timeline ...], "legs": [[[x, y], [x, y]], ...]}
struct SolutionHint {
    std::vector<Vec2> moves;  // world points of the set-up taps, drag starts and drag ends
    bool hasLaunch = false;
    Vec2 launchPoint;         // where the finger is released to fire
    std::vector<std::pair<Vec2, Vec2>> legs;  // the flight, from the launcher to the goal
};

// The hint file of `level` under the project root.
std::string HintFile(const std::string& projectRoot, int level);

// False when the level has no readable hint (a damaged file is logged, naming it).
bool ReadSolutionHint(const std::string& projectRoot, int level, SolutionHint& out);

class HintDisplay : public Component {
public:
    GLINT_COMPONENT(HintDisplay);
    GLINT_SETTINGS(launcher, markers, line, lineLength)
    Ref<LauncherBehavior> launcher;
    std::vector<Ref<Transform>> markers;  // hidden until shown; extra moves go unmarked
    Ref<Transform> line;                  // a box sprite along its +y; copied for further legs
    float lineLength = 12;                // along the launch direction, for a hint without legs

    static constexpr int kSteps = 3;
    int step() const { return step_; }
    void OnFirstFrame() override;
    // Shows the hint up to `step` (1 to kSteps).
    void Show(const SolutionHint& hint, int step);

private:
    void ShowLeg(size_t index, Vec2 from, Vec2 to);
    int step_ = 0;
    std::vector<Ref<GameObject>> extraLines_;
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
