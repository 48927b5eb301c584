/*
 * Turns one entry of level data into an action on a target object and back again. Read accepts
 * only known keys and parses them, Problem judges the parsed values against the chosen kind, and
 * Run switches on that kind to toggle the target, message it or play its sound. Read never calls
 * Problem, so a successful Read says nothing about ranges or a missing target.
 */
#include "elements/sensor_action.h"

#include "elements/translation_animation_details.h"
#include "platform/audio/audio_source.h"
#include "platform/scene/limits.h"
#include "platform/scene/message.h"
#include "platform/scene/setting_codec.h"

namespace glint {

bool SensorAction::Run() const {
    static const MessageId kTranslateBy = InternMessage("TranslateBy");
    static const MessageId kRotateBy = InternMessage("RotateBy");
    GameObject* go = target.get();
    if (!go) return false;
    switch (kind) {
        case Kind::Activate: go->SetActive(true); return true;
        case Kind::Deactivate: go->SetActive(false); return true;
        case Kind::Translate:
            // True means only that the message went out: a transitioner that is still moving
            // ignores it.
            go->SendMessage(kTranslateBy, MessageArg::Custom(TranslationAnimationDetails{offset, duration}), true);
            return true;
        case Kind::Rotate: go->SendMessage(kRotateBy, MessageArg(angle), true); return true;
        case Kind::Sound:
            if (auto* audio = go->GetComponent<AudioSource>()) {
                audio->Play();
                return true;
            }
            return false;
    }
    return false;
}

std::string SensorAction::Problem() const {
    // Tested first because the sound check below dereferences the target.
    if (!target.get()) return "target: must name an object of the level";
    if (kind == Kind::Translate) {
        for (float c : {offset.x, offset.y, offset.z})
            if (!limits::Within(c, limits::kMaxCoordinate)) return "offset: each part must lie within ±100000 m";
        // The negated range also refuses NaN, which fails both comparisons; 0 and 3600 themselves
        // pass.
        if (!(duration >= 0 && duration <= 3600)) return "duration: must lie from 0 to 3600 s";
    }
    if (kind == Kind::Rotate && !limits::Within(angle, limits::kMaxAngle))
        return "angle: must lie within ±1000000 degrees";
    if (kind == Kind::Sound && !target.get()->GetComponent<AudioSource>()) return "target: has no AudioSource to play";
    return {};
}

bool SettingCodec<SensorAction>::Read(SensorAction& v, const nlohmann::json& j, SettingReader& r, std::string& err) {
    if (!j.is_object()) return err = "expected an action such as {\"do\": \"activate\", \"target\": \"gate\"}", false;
    // Filled apart from v, so a failed read leaves the caller's value untouched.
    SensorAction out;
    auto field = [&](const char* key, auto& member) {
        auto it = j.find(key);
        // An absent key is no error and keeps the member's default, so a translate without
        // "duration" takes 0.5 s.
        if (it == j.end()) return true;
        using M = std::remove_reference_t<decltype(member)>;
        if (SettingCodec<M>::Read(member, *it, r, err)) return true;
        err = std::string(key) + ": " + err;
        return false;
    };
    // A misspelt key would otherwise pass unnoticed and leave a default in force.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "do" && it.key() != "target" && it.key() != "offset" && it.key() != "duration" &&
            it.key() != "angle")
            return err = "unknown key '" + it.key() + "' (expected do, target, offset, duration, angle)", false;
    if (!j.contains("do")) return err = "do: missing (activate, deactivate, translate, rotate or sound)", false;
    if (!field("do", out.kind) || !field("target", out.target) || !field("offset", out.offset) ||
        !field("duration", out.duration) || !field("angle", out.angle))
        return false;
    v = out;
    return true;
}

void SettingCodec<SensorAction>::Copy(const SensorAction& a, SensorAction& b, const RefRemap& remap) {
    // The plain copy comes first; after the remapping it would overwrite b's target with a's
    // again.
    b = a;
    SettingCodec<Ref<GameObject>>::Copy(a.target, b.target, remap);
}

void SettingCodec<SensorAction>::Write(const SensorAction& v, nlohmann::json& out) {
    out = nlohmann::json::object();
    // The kind's number is the index, so the names must stay in the enum's order.
    out["do"] = EnumNames<SensorAction::Kind>::names[static_cast<int>(v.kind)];
    SettingCodec<Ref<GameObject>>::Write(v.target, out["target"]);
    // Offset, duration and angle are written only for the kind that uses them; others read back as
    // defaults.
    if (v.kind == SensorAction::Kind::Translate) {
        out["offset"] = {v.offset.x, v.offset.y, v.offset.z};
        out["duration"] = v.duration;
    }
    if (v.kind == SensorAction::Kind::Rotate) out["angle"] = v.angle;
}

}  // namespace glint
