#pragma once
// Level flow and progress: scene loading and level entry, the progress keys, menus, the goal,
// bonus items and the level select.
namespace glint {

// Registers every component of the level folder with its settings and operations; safe to call again.
void RegisterLevelModule();

}  // namespace glint
