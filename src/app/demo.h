#pragma once
#include <string>

namespace glint {

// `glint demo`: plays the shipped solutions of the first levels headless, prints what happens,
// and writes screenshots (aiming, in flight, summary) to `outDir`. Returns the exit code.
int RunDemo(const std::string& assets, const std::string& outDir, int levels);

}  // namespace glint
