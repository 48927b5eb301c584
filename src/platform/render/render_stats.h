#pragma once
// Process-wide counters of the render module's costly one-off work (sprites painted at a new
// resolution and text strings made into textures) and of the calls it hands SDL. Benchmarks read them around each frame to
// tell which frames paid for them; nothing in the game depends on them.
#include <cstdint>

namespace glint {

struct RenderStats {
    int64_t spritePaints = 0;   // procedural sprites painted (a new size of a sprite included)
    int64_t paintedPixels = 0;  // their pixels
    double paintSeconds = 0;
    int64_t drawCalls = 0;      // clears, fills, copies and geometry batches handed to SDL
    int64_t textRenders = 0;    // strings rendered and uploaded as textures
    double textSeconds = 0;

    static RenderStats& Now();
};

}  // namespace glint
