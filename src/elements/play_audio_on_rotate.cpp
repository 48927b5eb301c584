/*
 * Fetches the sibling AudioSource at the first frame and starts it on "RotateBy", whatever the
 * angle; a request during playback neither restarts nor queues the sound.
 */
#include "elements/play_audio_on_rotate.h"

#include "behaviours/sibling.h"
#include "platform/audio/audio_source.h"

namespace glint {

void PlayAudioOnRotate::OnFirstFrame() { audioSrc = RequireSibling<AudioSource>(this, "an AudioSource"); }

void PlayAudioOnRotate::RotateBy(float) {
    AudioSource* src = audioSrc.get();
    if (src && !src->isPlaying()) src->Play();
}

}  // namespace glint
