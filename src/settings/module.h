#pragma once

namespace glint {

// Registers the sound switches, frame rate and outside-link components; safe to call more than once.
void RegisterSettingsModule();

}  // namespace glint
