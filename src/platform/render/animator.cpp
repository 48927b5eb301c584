/*
 * Plays keyframed states on an object: level data is read into tracks of keys, and each update
 * moves a clock through the current state and writes the sampled values to the transform and the
 * tint. Play picks a state by name, sets the clock to 0 and poses the object at once; OnUpdate
 * advances the clock, wraps or stops it, and poses again. Both end in Apply, which indexes states
 * with current_ unchecked, so a caller must hold a valid index first. Reading enforces what
 * sampling relies on: key times that do not decrease and one value count per track.
 */
#include "platform/render/animator.h"

#include <cmath>

#include "platform/render/sprite_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/scene/log.h"
#include "platform/scene/time.h"
#include "platform/scene/transform.h"

namespace glint {

namespace {
struct PropertyInfo {
    const char* name;
    int minValues, maxValues;
};
// Read casts a row's index to AnimatedProperty, so the rows must keep the enum's order, and the
// loop there repeats their count as 5. The limits leave out the key's time and must not pass 4,
// the size of AnimationKey::values.
constexpr PropertyInfo kProperties[] = {
    {"scale", 1, 3}, {"rotation", 1, 1}, {"alpha", 1, 1}, {"color", 3, 4}, {"position", 2, 3}};
}  // namespace

// Finds the keys a and b around t and blends them. With keys [0, 1], [0.5, 1.2], [1, 1] and t =
// 0.25, a and b are the first two, f is 0.5 and the result 1.1.
void AnimationTrack::Evaluate(float t, float* out) const {
    if (keys.empty()) return;
    const AnimationKey* a = &keys.front();
    const AnimationKey* b = a;
    if (t >= keys.back().time) {
        a = b = &keys.back();
    } else {
        // Stops at the first key strictly later than t, so where two keys share a time the later
        // one counts from that time on, which makes a jump.
        for (size_t i = 1; i < keys.size(); ++i)
            if (t < keys[i].time) {
                a = &keys[i - 1];
                b = &keys[i];
                break;
            }
    }
    float span = b->time - a->time;
    float f = span > 0 ? mathf::Clamp01((t - a->time) / span) : 1.0f;
    // Matters when the first two keys share a time and t lies before it: the span is 0 and f would
    // be 1, giving the second key's values instead of the first's.
    if (t <= keys.front().time) f = 0;
    for (int i = 0; i < valueCount; ++i) out[i] = a->values[i] + (b->values[i] - a->values[i]) * f;
}

void SettingCodec<AnimatorState>::Write(const AnimatorState& v, nlohmann::json& out) {
    out = {{"name", v.name}, {"duration", v.duration}, {"loop", v.loop}, {"tracks", nlohmann::json::array()}};
    for (auto& t : v.tracks) {
        auto& tj = out["tracks"].emplace_back();
        tj["property"] = static_cast<int>(t.property);
        tj["valueCount"] = t.valueCount;
        // The "keys" array comes into being with the first push_back, so a track without keys is
        // written without that entry.
        for (auto& k : t.keys) tj["keys"].push_back({k.time, k.values[0], k.values[1], k.values[2], k.values[3]});
    }
}

// Fills a local state and moves it into v only at the end, so a failed read leaves v as it was.
// Each error return sets err and yields false through the comma operator.
bool SettingCodec<AnimatorState>::Read(AnimatorState& v, const nlohmann::json& j, SettingReader&, std::string& err) {
    if (!j.is_object()) return err = "expected an object with name, duration, loop and tracks", false;
    AnimatorState s;
    if (!j.contains("name") || !j["name"].is_string()) return err = "/name: expected a string", false;
    s.name = j["name"].get<std::string>();
    if (j.contains("loop")) {
        if (!j["loop"].is_boolean()) return err = "/loop: expected true or false", false;
        s.loop = j["loop"].get<bool>();
    }
    float lastKey = 0;
    if (j.contains("tracks")) {
        const auto& tracks = j["tracks"];
        if (!tracks.is_array()) return err = "/tracks: expected a list", false;
        for (size_t ti = 0; ti < tracks.size(); ++ti) {
            const auto& tj = tracks[ti];
            std::string at = "/tracks/" + std::to_string(ti);
            if (!tj.is_object() || !tj.contains("property") || !tj["property"].is_string())
                return err = at + "/property: expected one of scale, rotation, alpha, color, position", false;
            AnimationTrack tr;
            int p = -1;
            for (int i = 0; i < 5; ++i)
                if (tj["property"].get<std::string>() == kProperties[i].name) p = i;
            if (p < 0) return err = at + "/property: expected one of scale, rotation, alpha, color, position", false;
            tr.property = static_cast<AnimatedProperty>(p);
            if (!tj.contains("keys") || !tj["keys"].is_array() || tj["keys"].empty())
                return err = at + "/keys: expected a list of [time, values...]", false;
            const auto& keys = tj["keys"];
            for (size_t k = 0; k < keys.size(); ++k) {
                std::string kat = at + "/keys/" + std::to_string(k);
                const auto& kj = keys[k];
                // The number of values after the time: [0.5, 1.2] gives 1. A non-array and an
                // empty array both give -1, which fails the minimum check below.
                int n = kj.is_array() ? static_cast<int>(kj.size()) - 1 : -1;
                if (n < kProperties[p].minValues || n > kProperties[p].maxValues)
                    return err = kat + ": expected [time, " + std::to_string(kProperties[p].minValues) + " to " +
                                 std::to_string(kProperties[p].maxValues) + " numbers]",
                           false;
                if (k == 0) tr.valueCount = n;
                else if (n != tr.valueCount) return err = kat + ": every key of a track needs the same number of values", false;
                AnimationKey key;
                for (int i = 0; i <= n; ++i) {
                    if (!kj[static_cast<size_t>(i)].is_number()) return err = kat + ": expected numbers", false;
                    float f = kj[static_cast<size_t>(i)].get<float>();
                    if (i == 0) key.time = f;
                    else key.values[i - 1] = f;
                }
                // Equal times pass, since Evaluate turns them into a jump; a smaller time would
                // break its search for the surrounding keys.
                if (!tr.keys.empty() && key.time < tr.keys.back().time)
                    return err = kat + ": key times must not decrease", false;
                tr.keys.push_back(key);
            }
            lastKey = std::fmax(lastKey, tr.keys.back().time);
            s.tracks.push_back(std::move(tr));
        }
    }
    // Without a "duration" the state lasts until the latest key of its tracks: tracks ending at
    // 0.5 and 1 give 1, no tracks give 0.
    s.duration = lastKey;
    if (j.contains("duration")) {
        if (!j["duration"].is_number() || j["duration"].get<float>() < 0)
            return err = "/duration: expected a number of seconds, not negative", false;
        s.duration = j["duration"].get<float>();
    }
    v = std::move(s);
    return true;
}

// current_ is -1 until a state has played. The static empty string gives the returned reference
// something that outlives the call.
const std::string& Animator::currentState() const {
    static const std::string none;
    return current_ >= 0 && current_ < static_cast<int>(states.size()) ? states[static_cast<size_t>(current_)].name : none;
}

void Animator::OnCreate() { sprite_ = GetComponent<Tinted>(); }

void Animator::OnEnable() {
    if (!defaultState.empty()) Play(defaultState);
}

// The first of several states with the same name wins.
void Animator::Play(const std::string& stateName) {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) {
            current_ = static_cast<int>(i);
            time_ = 0;
            // Set before Apply, because Apply clears it again when a tint track finds nothing to
            // tint.
            playing_ = true;
            Apply();
            return;
        }
    Log::Error("no animation state named '" + stateName + "'", DescribeComponent(this));
}

void Animator::OnUpdate() {
    if (!playing_ || current_ < 0 || current_ >= static_cast<int>(states.size())) return;
    const AnimatorState& s = states[static_cast<size_t>(current_)];
    time_ += (unscaledTime ? Time::unscaledDeltaTime : Time::deltaTime) * speed;
    if (time_ >= s.duration) {
        // Wrapping keeps the overshoot: with a duration of 1, a time of 1.25 goes on at 0.25. A
        // looping state of duration 0 has nothing to wrap into and stops below.
        if (s.loop && s.duration > 0) time_ = mathf::Repeat(time_, s.duration);
        else {
            time_ = s.duration;
            playing_ = false;  // holds the last pose
        }
    }
    // Also runs on the update that ends the state, so the final pose is written before the early
    // return above takes over.
    Apply();
}

void Animator::Apply() {
    const AnimatorState& s = states[static_cast<size_t>(current_)];
    Transform* t = transform();
    for (const AnimationTrack& tr : s.tracks) {
        float v[4] = {0, 0, 0, 0};
        tr.Evaluate(time_, v);
        switch (tr.property) {
            case AnimatedProperty::Scale: {
                Vec3 cur = t->localScale();
                // A single value drives x and y alike; z keeps its current scale unless the key
                // gives a third value.
                if (tr.valueCount == 1) t->setLocalScale({v[0], v[0], cur.z});
                else t->setLocalScale({v[0], v[1], tr.valueCount == 3 ? v[2] : cur.z});
                break;
            }
            case AnimatedProperty::Rotation: {
                Vec3 e = t->localEulerAngles();
                t->setLocalEulerAngles({e.x, e.y, v[0]});
                break;
            }
            case AnimatedProperty::Position: {
                Vec3 cur = t->localPosition();
                t->setLocalPosition({v[0], v[1], tr.valueCount == 3 ? v[2] : cur.z});
                break;
            }
            case AnimatedProperty::Alpha:
            case AnimatedProperty::Color: {
                // Looks again if OnCreate found none, so a Tinted added later still works.
                if (!sprite_) sprite_ = GetComponent<Tinted>();
                if (!sprite_) {
                    Log::Error("state '" + s.name + "' tints a sprite, but the object has no sprite renderer or UI graphic",
                               DescribeComponent(this));
                    // Stopping here keeps the error from being logged on every update. Tracks
                    // before this one have already been applied, later ones are skipped.
                    playing_ = false;
                    return;
                }
                Color& c = sprite_->tintedColor();
                // An alpha track leaves the colour alone and a three-value colour track leaves the
                // alpha alone, so the two can share a state in either order.
                if (tr.property == AnimatedProperty::Alpha) c.a = v[0];
                else c = {v[0], v[1], v[2], tr.valueCount == 4 ? v[3] : c.a};
                break;
            }
        }
    }
}

}  // namespace glint
