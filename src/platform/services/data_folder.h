#pragma once
// Where the game keeps what it writes: preferences and the analytics log.
#include <string>

namespace glint {

// dataDir (created if needed) when given, else the user's data folder for the game. The result
// ends with a path separator; it is empty, after a logged error, when no folder is available.
std::string UserDataFolder(const std::string& dataDir = {});

}  // namespace glint
