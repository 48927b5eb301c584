#pragma once
// How the lights of one runtime do their frame's work, and what they did: a system on the
// runtime, so two runtimes (a test beside a tool, the editor beside its preview) never share
// switches. Lights of a runtime without one reuse and recast in part, verify nothing and count
// nothing.
#include <cstdint>

#include "platform/scene/runtime.h"

namespace glint {

class LightSwitches : public RuntimeSystem {
public:
    // Reuse: a light's update keeps last frame's outline and mesh when nothing they depend on
    // changed (CastRays and DrawMesh always do the full work). Off: every update is a full pass.
    bool reuse = true;
    // Partial passes (only with reuse): a frame where only a few colliders moved recasts the
    // rays their old and new places could meet and keeps the others.
    bool partial = true;
    // Verify: every update (kept, partial or full) also runs a plain full pass (no collider
    // index, nothing kept) and compares, logging an error on any difference.
    bool verify = false;

    struct Stats {
        uint64_t reused = 0, computed = 0, mismatches = 0;
        uint64_t partial = 0;  // updates that recast only the rays a few moved colliders could meet
    };
    Stats stats;

    // The runtime's switches, installed at the first call; call it between frames.
    static LightSwitches& Of(Runtime& rt);
};

}  // namespace glint
