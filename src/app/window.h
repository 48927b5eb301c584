#pragma once
#include <string>

namespace glint {

// Opens the game in a portrait window (720 x 1280 logical, resizable, letterboxed), the mouse
// acting as a finger. Returns the exit code, or -1 when there is no display to open it on.
int RunWindow(const std::string& assets, const std::string& dataDir, bool analytics = true);

}  // namespace glint
