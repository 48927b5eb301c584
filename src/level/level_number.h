#pragma once
// Level buttons are named with their level number (the scene index); a level is open when it
// is at most one above "HIGHEST_LEVEL_COMPLETED".
#include <optional>
#include <string_view>

namespace glint {

class GameObject;

// The name read as a decimal integer: surrounding white space and one leading sign allowed;
// nothing when it is not a number or lies outside the int range.
std::optional<int> ParseLevelNumber(std::string_view name);

// The level number of `go`'s name; throws RuntimeError naming `who` and the object otherwise.
int LevelNumberOf(const GameObject* go, const char* who);

bool IsLevelLocked(int level);

}  // namespace glint
