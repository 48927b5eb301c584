#pragma once
// How many bonus items a level holds, read from its scene file without building it: the objects
// carrying a CollectibleBehavior, placed directly or through templates. Read once per file.
namespace glint {

class Runtime;

// 0 for a scene index outside the list or a file that cannot be read (reported once).
int BonusItemsInLevel(Runtime& rt, int sceneIndex);

}  // namespace glint
