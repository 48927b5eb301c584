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
    float time = 0;  // seconds from the state's start
    float values[4] = {0, 0, 0, 0};  // the first valueCount are used
};

struct AnimationTrack {
    AnimatedProperty property = AnimatedProperty::Scale;
    int valueCount = 1;  // values per key, the same for every key of the track
    std::vector<AnimationKey> keys;  // by increasing time
    // Writes valueCount values at time t into out: the first key's before it, the last key's after
    // it, linear between; no keys leaves out untouched.
    void Evaluate(float t, float* out) const;
};

struct AnimatorState {
    std::string name;
    float duration = 1;  // seconds, not negative; level data without one takes its last key's time
    bool loop = false;  // starts over at duration; otherwise stops there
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
    std::string defaultState;  // played each time it is enabled; empty: none
    float speed = 1;  // multiplies the clock; 0 freezes the pose
    bool unscaledTime = false;  // runs on while the game clock is stopped (a page's fade)

    // Starts the named state from its beginning; an unknown name is logged and changes nothing.
    void Play(const std::string& stateName);
    const std::string& currentState() const;  // empty before any state played
    bool IsInState(const std::string& stateName) const { return current_ >= 0 && currentState() == stateName; }
    bool isPlaying() const { return playing_; }  // false once a state that does not loop has run out
    float stateTime() const { return time_; }  // seconds into the current state, 0..duration

    void OnCreate() override;  // finds the Tinted (sprite renderer or UI graphic) on its object, if any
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
    // As the header's top says; key times must not decrease. Errors name the path ("/tracks/0/keys/2").
    static bool Read(AnimatorState& v, const nlohmann::json& j, SettingReader& r, std::string& err);
    static void Copy(const AnimatorState& a, AnimatorState& b, const RefRemap&) { b = a; }
    // Describes the state (property by index, every key with 4 values): it does not read back.
    static void Write(const AnimatorState& v, nlohmann::json& out);
};

}  // namespace glint
