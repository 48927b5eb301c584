#pragma once
// The audio device and its channels. Without a device (or when it cannot open) sources still
// keep their play-time bookkeeping and every query works; only the sound is missing.
#include <array>
#include <memory>

#include "platform/scene/object.h"
#include "platform/scene/runtime.h"

namespace glint {

class AudioClip;
class AudioSource;

class AudioSystem : public RuntimeSystem {
public:
    static constexpr int kChannels = 32;
    static constexpr int kMusicChannels = 2;  // channels 0 and 1 are kept for the Music group

    explicit AudioSystem(bool openDevice);
    ~AudioSystem() override;

    bool deviceOpen() const { return open_; }
    // Applies gain changes to playing channels and halts channels whose clip is over in game time.
    void EndFrame() override;
    int channelVolume(int channel) const;  // device volume 0..128; -1 without a device
    int ChannelOf(const AudioSource& source) const;  // its channel for Play(), or -1

    // For AudioSource. Start returns the channel or -1 (no device, no free channel).
    int Start(AudioSource& owner, const std::shared_ptr<AudioClip>& clip, bool loop, float scale, bool oneShot);
    void Halt(const AudioSource& owner, bool oneShotsToo);
    void SetPaused(const AudioSource& owner, bool paused);

private:
    struct Channel {
        Ref<AudioSource> owner;
        std::shared_ptr<AudioClip> clip;  // kept alive while the device plays it
        float scale = 1;
        bool oneShot = false;
        int volume = -1;  // last applied device volume
    };
    int FreeChannel(bool music) const;
    void Release(int ch);
    int DeviceVolume(const Channel& c) const;

    std::array<Channel, kChannels> channels_;
    bool sdlAudio_ = false;
    bool open_ = false;
};

AudioSystem* InstallAudio(Runtime& rt, bool openDevice = true);

}  // namespace glint
