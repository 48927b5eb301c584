#pragma once
// Audio: clips, the mixer, audio sources and the device.
#include "platform/audio/audio_system.h"

namespace glint {

// Registers AudioSource and the loaders for sounds and mixers; safe to call again.
void RegisterAudioModule();

}  // namespace glint
