/*
 * Turns contacts into one-shots: the layer hit picks the clip, a running count the pitch.
 */
#include "core/bounce_sound.h"

#include <algorithm>
#include <cmath>

#include "behaviours/audio_players.h"
#include "behaviours/sibling.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/collision2d.h"
#include "platform/physics/physics2d.h"

namespace glint {

void BounceSound::OnFirstFrame() { source_ = RequireSibling<AudioSource>(this, "an AudioSource"); }

void BounceSound::OnContactBegin(const Collision2D& c) {
    // Counts before the early return, so a hit that stays silent here still raises the next pitch.
    const int n = bounces_++;
    AudioSource* source = source_.get();
    if (!source || !c.gameObject || c.gameObject->GetComponent<PlayAudioOnHit>()) return;
    const bool mirror = Physics2D::LayerToName(c.gameObject->layer()) == mirrorLayer;
    std::shared_ptr<AudioClip> clip = mirror ? mirrorClip : wallClip;
    if (!clip) clip = source->clip;
    // By default the fourth contact has n = 3: 2^(3/12), a pitch of about 1.19.
    const float semitones = std::min(maxSemitones, semitonesPerBounce * static_cast<float>(n));
    source->PlayOneShot(clip, 1, std::pow(2.0f, semitones / 12));
}

}  // namespace glint
