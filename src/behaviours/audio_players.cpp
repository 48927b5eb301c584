/*
 * Hit, exit and target-enabled reactions share PlayAudio, which needs the source found in
 * OnFirstFrame; before that it plays nothing. The tap variant polls touch 0 every frame instead.
 */
#include "behaviours/audio_players.h"

#include "behaviours/sibling.h"
#include "platform/audio/audio_source.h"
#include "platform/input/touch_pointer.h"
#include "platform/physics/circle_collider2d.h"

namespace glint {

void AudioPlayer::OnFirstFrame() { audioSrc = RequireSibling<AudioSource>(this, "an AudioSource"); }

void AudioPlayer::PlayAudio() {
    if (audioSrc) audioSrc->Play();
}

void PlayAudioOnTargetEnabled::OnTargetEnabled(GameObject*) { PlayAudio(); }

void PlayAudioOnTap::OnFirstFrame() {
    circCollider2D = RequireSibling<CircleCollider2D>(this, "a CircleCollider2D");
}

void PlayAudioOnTap::OnUpdate() {
    // DOWN alone counts, so a finger held on the circle does not restart the sound.
    if (TouchPointerState(0) != PointerState::DOWN || !circCollider2D) return;
    if (!circCollider2D->OverlapPoint(TouchWorldPosition(0))) return;
    if (auto* source = RequireSibling<AudioSource>(this, "an AudioSource")) source->Play();
}

}  // namespace glint
