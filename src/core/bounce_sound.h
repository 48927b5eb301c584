#pragma once
// The projectile's bounce sound: each contact plays a sound of what it hit (a mirror rings, a
// wall knocks), a little higher with each bounce of the shot, on a voice of its own so quick
// bounces ring over each other. A surface that sounds its own hit (a breakable's crack, a
// hopper's jump: anything with a PlayAudioOnHit) is left to it. Needs an AudioSource.
#include <memory>
#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/scene/describe.h"
#include "platform/scene/game_object.h"

namespace glint {

class AudioSource;

class BounceSound : public Component {
public:
    GLINT_COMPONENT(BounceSound);
    GLINT_SETTINGS(mirrorClip, wallClip, mirrorLayer, semitonesPerBounce, maxSemitones)

    std::shared_ptr<AudioClip> mirrorClip;  // none: the source's own clip
    std::shared_ptr<AudioClip> wallClip;    // none: the source's own clip
    std::string mirrorLayer = "Mirror";     // surfaces on this layer are mirrors
    float semitonesPerBounce = 1;
    float maxSemitones = 12;

    void OnFirstFrame() override;
    void OnContactBegin(const Collision2D& c) override;

    int bounces() const { return bounces_; }

private:
    Ref<AudioSource> source_;
    int bounces_ = 0;
};

}  // namespace glint
