#pragma once
// One thing a light sensor does when it turns lit or dark, written in level data as
//   {"do": "activate", "target": "gate"}
//   {"do": "deactivate", "target": "gate"}
//   {"do": "translate", "target": "door", "offset": [0, 2], "duration": 0.5}   ("TranslateBy")
//   {"do": "rotate", "target": "rotor", "angle": 45}                          ("RotateBy")
//   {"do": "sound", "target": "chime"}                        (the target's AudioSource plays)
// the same operations the event reactions and the rotation controls use.
#include <string>

#include <nlohmann/json.hpp>

#include "platform/scene/enum_names.h"
#include "platform/scene/game_object.h"
#include "platform/scene/math.h"
#include "platform/scene/registry.h"

namespace glint {

struct SensorAction {
    enum class Kind : int32_t { Activate = 0, Deactivate = 1, Translate = 2, Rotate = 3, Sound = 4 };
    Kind kind = Kind::Activate;
    Ref<GameObject> target;
    Vec3 offset{};         // translate
    float duration = 0.5f;  // translate, seconds
    float angle = 0;        // rotate, degrees

    // Performs the action; false when the target is gone or cannot do it (the caller warns once).
    bool Run() const;
    // What is wrong with the values (empty when nothing is): the load check's text.
    std::string Problem() const;
};

template <>
struct EnumNames<SensorAction::Kind> {
    static constexpr bool defined = true;
    static constexpr const char* names[] = {"activate", "deactivate", "translate", "rotate", "sound"};
};

template <>
struct SettingCodec<SensorAction> {
    static const char* Name() { return "sensor action"; }
    static bool Read(SensorAction& v, const nlohmann::json& j, SettingReader& r, std::string& err);
    static void Copy(const SensorAction& a, SensorAction& b, const RefRemap& remap);
    static void Write(const SensorAction& v, nlohmann::json& out);
};

}  // namespace glint
