#pragma once
// The mixer: groups in a tree under "Master", each attenuated by an exposed parameter in
// decibels. -80 dB and below is silence. The game's mixer is the built-in "MainMixer":
// Master ("masterVolume") ← Music ("bgmVolume"), SFX ("sfxVolume"); every parameter starts at 0 dB.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace glint {

// Groups of channels in a tree and the decibel parameters exposed on them.
class AudioMixer {
public:
    static constexpr float kSilenceDb = -80.0f;  // at or below: silent
    static constexpr float kMaxDb = 20.0f;  // the loudest a parameter goes

    explicit AudioMixer(std::string name);  // no groups or parameters yet

    // The process-wide "MainMixer": the settings set it and every audio source plays through it.
    static const std::shared_ptr<AudioMixer>& Main();
    static float DbToGain(float dB);  // 10^(dB/20); 0 at or below -80

    const std::string& name() const { return name_; }  // "MainMixer" for Main()

    int AddGroup(std::string name, std::string_view parent = {});  // parent "" = a root
    bool ExposeParameter(std::string parameter, std::string_view group, float initialDb = 0);

    // false for an unknown parameter (SetFloat also logs it) or a value that is not a number;
    // values are clamped to -80..20 dB.
    bool SetFloat(std::string_view parameter, float dB);
    bool GetFloat(std::string_view parameter, float& dB) const;  // false (dB untouched) for an unknown parameter
    void ResetParameters();  // every parameter back to its initial value

    int FindGroup(std::string_view name) const;  // -1 when unknown
    const std::string& groupName(int group) const { return groups_[static_cast<size_t>(group)].name; }
    std::string GroupList() const;  // "Master, Music, SFX", for error messages
    int groupCount() const { return static_cast<int>(groups_.size()); }
    // Linear gain of a group including its parents; 1 for -1.
    float GroupGain(int group) const;
    // Bumped by every change, so playing channels know to re-read their gain.
    uint32_t version() const { return version_; }

private:
    struct Group {
        std::string name;
        int parent;
        float gain = 1;  // own, from its parameter
    };
    struct Parameter {
        std::string name;
        int group;
        float initial;
        float value;
    };
    Parameter* Find(std::string_view parameter);

    std::string name_;
    std::vector<Group> groups_;
    std::vector<Parameter> parameters_;
    uint32_t version_ = 0;
};

// Assets loader for mixers: only the built-in "MainMixer" exists.
std::shared_ptr<AudioMixer> LoadAudioMixerAsset(const std::string& name, std::string& error);

}  // namespace glint
