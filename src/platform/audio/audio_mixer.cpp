/*
 * Keeps a tree of groups whose linear gains are driven by named decibel parameters. SetFloat
 * stores the decibel value and writes the converted gain into the parameter's group; GroupGain
 * then multiplies gains from a group up to its root. Groups are referred to by index, and nothing
 * here removes or reorders them, so an index stays valid. Changes to gains also advance version_.
 */
#include "platform/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/log.h"

namespace glint {

AudioMixer::AudioMixer(std::string name) : name_(std::move(name)) {}

const std::shared_ptr<AudioMixer>& AudioMixer::Main() {
    // Built once, on first use. Parents come before children and groups before parameters, because
    // both kinds of call look the name up immediately.
    static const std::shared_ptr<AudioMixer> main = [] {
        auto m = std::make_shared<AudioMixer>("MainMixer");
        m->AddGroup("Master");
        m->AddGroup("Music", "Master");
        m->AddGroup("SFX", "Master");
        m->ExposeParameter("masterVolume", "Master");
        m->ExposeParameter("bgmVolume", "Music");
        m->ExposeParameter("sfxVolume", "SFX");
        return m;
    }();
    return main;
}

float AudioMixer::DbToGain(float dB) {
    // Written as a negated comparison so that NaN also ends as silence. Above the limit, 0 dB
    // gives 1, -20 dB gives 0.1 and 20 dB gives 10.
    if (!(dB > kSilenceDb)) return 0.0f;
    return std::pow(10.0f, dB / 20.0f);
}

// An unknown parent gives -1, which makes the group a root. A parent's index is lower than its
// child's, so the walk in GroupGain must end.
int AudioMixer::AddGroup(std::string name, std::string_view parent) {
    groups_.push_back({std::move(name), parent.empty() ? -1 : FindGroup(parent)});
    return static_cast<int>(groups_.size()) - 1;
}

bool AudioMixer::ExposeParameter(std::string parameter, std::string_view group, float initialDb) {
    const int g = FindGroup(group);
    // Refuses an unknown group or a parameter name already taken, leaving the mixer unchanged.
    if (g < 0 || Find(parameter)) return false;
    parameters_.push_back({std::move(parameter), g, initialDb, initialDb});
    groups_[static_cast<size_t>(g)].gain = DbToGain(initialDb);
    ++version_;
    return true;
}

AudioMixer::Parameter* AudioMixer::Find(std::string_view parameter) {
    for (auto& p : parameters_)
        if (p.name == parameter) return &p;
    return nullptr;
}

bool AudioMixer::SetFloat(std::string_view parameter, float dB) {
    Parameter* p = Find(parameter);
    if (!p) {
        Log::Warning("no exposed parameter '" + std::string(parameter) + "'", "audio mixer '" + name_ + "'");
        return false;
    }
    // Must come before the clamp, which would pass NaN through because comparisons with it are
    // false.
    if (std::isnan(dB)) {
        Log::Error("parameter '" + p->name + "' set to a value that is not a number; kept " +
                       std::to_string(p->value) + " dB",
                   "audio mixer '" + name_ + "'");
        return false;
    }
    p->value = std::clamp(dB, kSilenceDb, kMaxDb);
    groups_[static_cast<size_t>(p->group)].gain = DbToGain(p->value);
    ++version_;
    return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& dB) const {
    for (const auto& p : parameters_)
        if (p.name == parameter) {
            dB = p.value;
            return true;
        }
    return false;
}

void AudioMixer::ResetParameters() {
    for (auto& p : parameters_) {
        p.value = p.initial;
        groups_[static_cast<size_t>(p.group)].gain = DbToGain(p.value);
    }
    ++version_;
}

int AudioMixer::FindGroup(std::string_view name) const {
    for (size_t i = 0; i < groups_.size(); ++i)
        if (groups_[i].name == name) return static_cast<int>(i);
    return -1;
}

std::string AudioMixer::GroupList() const {
    std::string s;
    for (const auto& g : groups_) s += (s.empty() ? "" : ", ") + g.name;
    return s;
}

float AudioMixer::GroupGain(int group) const {
    float gain = 1;
    // With Master at 0.5 and SFX at 0.1, SFX yields 0.05. A group of -1 skips the loop and keeps
    // 1.
    for (int g = group; g >= 0; g = groups_[static_cast<size_t>(g)].parent) gain *= groups_[static_cast<size_t>(g)].gain;
    return gain;
}

std::shared_ptr<AudioMixer> LoadAudioMixerAsset(const std::string& name, std::string& error) {
    if (name == AudioMixer::Main()->name()) return AudioMixer::Main();
    error = "no audio mixer named '" + name + "' (the game's mixer is 'MainMixer')";
    return nullptr;
}

}  // namespace glint
