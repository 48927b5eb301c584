#pragma once
// How many bonus items a level holds, read from its scene file without building it: the enabled
// CollectibleBehaviors on objects that are active once the level is built (placed directly or
// through templates, overrides and "parent" ids followed), the items that reach their first
// frame and count themselves. Read once per file.
namespace glint {

class Runtime;

// 0 for a scene index outside the list or a file that cannot be read (reported once).
int BonusItemsInLevel(Runtime& rt, int sceneIndex);
// Forgets the counts read so far (a new session may read another project, or edited files).
void ForgetCountedLevels();

// The most bonus items the level was ever completed with, at most `held` and at most 3 (the
// progress keys count no further).
int BonusItemsEarned(int sceneIndex, int held);

// Over every level of the project: items earned and items held (each level counted up to 3).
struct BonusTotals {
    int earned = 0;
    int held = 0;
};
BonusTotals BonusTotalsOf(Runtime& rt, int firstLevel, int lastLevel);

}  // namespace glint
