/*
 * Finds the audio source once, then polls it every frame until playback ends.
 */
#include "behaviours/destroy_after_audio_plays.h"

#include "behaviours/sibling.h"
#include "platform/audio/audio_source.h"
#include "platform/scene/runtime.h"

namespace glint {

void DestroyAfterAudioPlays::OnFirstFrame() { audioSrc = RequireSibling<AudioSource>(this, "an AudioSource"); }

void DestroyAfterAudioPlays::OnUpdate() {
    // Without a source the object is left alone.
    if (audioSrc && !audioSrc->isPlaying()) runtime().Destroy(gameObject());
}

}  // namespace glint
