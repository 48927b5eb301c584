#include "behaviours/audio_players.h"

#include "behaviours/primary_pointer.h"
#include "behaviours/sibling.h"
#include "platform/audio/audio_source.h"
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
    if (!IsPrimaryPointerOnCollider(PrimaryPointerState::Down, circCollider2D.get())) return;
    if (auto* source = RequireSibling<AudioSource>(this, "an AudioSource")) source->Play();
}

}  // namespace glint
