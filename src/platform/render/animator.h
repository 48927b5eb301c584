#pragma once
// Named animation states that move the object's own transform and tint its sprite renderer.
// Level data: "states": [{"name": "pulse", "duration": 1, "loop": true, "tracks": [
//   {"property": "scale", "keys": [[0, 1], [0.5, 1.2], [1, 1]]}]}], "defaultState": "pulse".
// Key values: scale 1 (uniform), 2 or 3; rotation 1 (degrees about z); alpha 1; colour 3 or 4;
// position 2 or 3 (local). Between keys values run linearly; a finished state holds its last pose.
#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/setting_codec.h"
#include "platform/scene/describe.h"

namespace glint {

class Tinted;

enum class AnimatedProperty { Scale, Rotation, Alpha, Color, Position };

struct AnimationKey {
    float time = 0;
    float values[4] = {0, 0, 0, 0};
};

struct AnimationTrack {
    AnimatedProperty property = AnimatedProperty::Scale;
    int valueCount = 1;
    std::vector<AnimationKey> keys;  // by increasing time
    void Evaluate(float t, float* out) const;
};

struct AnimatorState {
    std::string name;
    float duration = 1;
    bool loop = false;
    std::vector<AnimationTrack> tracks;
};

class Animator : public Component {
public:
    GLINT_COMPONENT(Animator);
    GLINT_SETTINGS(states, defaultState, speed, unscaledTime)
    GLINT_RECEIVERS(Play)
    GLINT_OPERATIONS(Play)
    // Runs after the game's own updates so the animated pose is what gets drawn.
    static constexpr int kExecutionOrder = 1000;
    // Settings
    std::vector<AnimatorState> states;
    std::string defaultState;
    float speed = 1;
    bool unscaledTime = false;  // runs on while the game clock is stopped (a page's fade)

    // Starts the named state from its beginning; an unknown name is logged and changes nothing.
    void Play(const std::string& stateName);
    const std::string& currentState() const;  // empty before any state played
    bool IsInState(const std::string& stateName) const { return current_ >= 0 && currentState() == stateName; }
    bool isPlaying() const { return playing_; }
    float stateTime() const { return time_; }

    void OnCreate() override;
    void OnEnable() override;
    void OnUpdate() override;

private:
    void Apply();
    Tinted* sprite_ = nullptr;  // a sprite renderer or a UI graphic
    int current_ = -1;
    float time_ = 0;
    bool playing_ = false;
};

template <>
struct SettingCodec<AnimatorState> {
    static const char* Name() { return "animation state"; }
    static bool Read(AnimatorState& v, const nlohmann::json& j, SettingReader& r, std::string& err);
    static void Copy(const AnimatorState& a, AnimatorState& b, const RefRemap&) { b = a; }
    static void Write(const AnimatorState& v, nlohmann::json& out);
};

}  // namespace glint
