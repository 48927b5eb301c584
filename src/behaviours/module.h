#pragma once
// Generic behaviours: event reactions, lifetime and timed behaviours, motion and forces.

namespace glint {

// Registers every behaviour component with its settings and receivers; safe to call again.
void RegisterBehavioursModule();

}  // namespace glint
