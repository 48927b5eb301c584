#pragma once
// The input module has no components; registering it is a no-op kept for symmetry.
// Per-runtime state: InstallInput(rt) (input_system.h).
namespace glint {
void RegisterInputModule();
}
