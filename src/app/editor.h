#pragma once
#include <string>

namespace glint {

// `glint edit`: shows a level the way it is being built — in edit mode, where only the lights,
// cameras, renderers and colliders run (no play) — and lays out every moving track with its
// Setup action. Headless it writes one PNG; in a window it stays open.
struct EditOptions {
    std::string assets = "assets";
    int scene = 1;
    bool setupTracks = true;
    std::string screenshot;  // headless: the PNG to write
};

int RunEdit(const EditOptions& options);

}  // namespace glint
