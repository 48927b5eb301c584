#pragma once
// A point (or a small circle) that is lit while it lies inside the lit outline of an active
// light whose colour it accepts. It reads the outline each light already keeps for its mesh, the
// fan the player sees, and casts no ray of its own. Turning lit runs `onLit`, turning dark runs
// `onDark`; a latched sensor stays lit once lit until the level reloads.
//
// Sensors run after every light has cast its rays (a later execution order), each in scene
// order, so a replay reads the same outlines in the same order. It draws its own state: a grey
// ring when dark, a warm filled sun when lit, a gold padlock once latched (symbol and colour).
#include <array>
#include <memory>
#include <span>
#include <vector>

#include "elements/color_constants.h"
#include "elements/sensor_action.h"
#include "platform/render/gizmos.h"
#include "platform/render/renderer.h"
#include "platform/scene/describe.h"
#include "platform/scene/enum_names.h"

namespace glint {

class Light2D;
class Sprite;

class LightSensor : public Renderer, public SelectedGizmos {
public:
    GLINT_COMPONENT(LightSensor);
    GLINT_SETTINGS(radius, coverage, accepts, mode, onLit, onDark, symbolSize, sortingLayerName, sortingOrder)
    // After the lights (order 0) have rebuilt their outlines this frame.
    static constexpr int kExecutionOrder = 50;
    // Drawn in the level editor too, with its radius.
    static constexpr bool kRunsInEditMode = true;

    enum class Coverage : int32_t { Any = 0, All = 1 };  // of the circle's samples
    enum class Accepts : int32_t { Any = 0, White = 1, Cyan = 2, Magenta = 3, Yellow = 4 };
    enum class Mode : int32_t { Live = 0, Latched = 1 };
    enum class State : int32_t { Dark = 0, Lit = 1, Latched = 2 };

    // --- settings ---
    float radius = 0;  // world units; 0 is a point
    Coverage coverage = Coverage::Any;
    Accepts accepts = Accepts::Any;
    Mode mode = Mode::Live;
    std::vector<SensorAction> onLit, onDark;
    float symbolSize = 0.5f;

    State state() const { return state_; }
    bool lit() const { return state_ != State::Dark; }

    // The lights (active, accepted, their outline covering a sample) that light this sensor now,
    // read fresh: the editor's lines. Clears `out` first.
    void LightsReaching(std::vector<const Light2D*>& out) const;

    // Whether `world` lies in the drawn fan of `light` (on its edge counts as in).
    static bool InOutline(const Light2D& light, Vec2 world);
    // The rule a light's colour belongs to: the channels at least half its brightest one are on;
    // all three is white, two name cyan, magenta or yellow; one (or none) is no rule.
    static bool RuleOf(Color c, ColorConstants::AllowedColors& rule);
    bool Accepted(const Light2D& light) const;

    void OnFirstFrame() override;
    void OnUpdate() override;
    void OnDisable() override;
    void CheckLoadedValues(std::vector<std::pair<std::string, std::string>>& problems) const override;
    void Build(DrawList& out) override;
    // Selected in the editor: a line to each light that lights it now, and its radius.
    void DrawSelectedGizmos() override;

private:
    bool Measure() const;
    bool SampleLit(Vec2 p) const;
    void Fire(const std::vector<SensorAction>& actions, const char* list);

    State state_ = State::Dark;
    bool warnedNoLight_ = false, warnedAction_ = false;
    std::array<std::shared_ptr<Sprite>, 5> sprites_;  // ring, disc, lock, halo, the rule's symbol
};

template <>
struct EnumNames<LightSensor::Coverage> {
    static constexpr bool defined = true;
    static constexpr const char* names[] = {"Any", "All"};
};
template <>
struct EnumNames<LightSensor::Accepts> {
    static constexpr bool defined = true;
    static constexpr const char* names[] = {"Any", "White", "Cyan", "Magenta", "Yellow"};
};
template <>
struct EnumNames<LightSensor::Mode> {
    static constexpr bool defined = true;
    static constexpr const char* names[] = {"Live", "Latched"};
};

}  // namespace glint
