#pragma once
// Play core: aiming, launching, snapping and the loss of the projectile.

namespace glint {

// Registers every play-core component with its settings and receivers; safe to call again.
void RegisterCoreModule();

}  // namespace glint
