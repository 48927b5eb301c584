#pragma once
// Every preference key the game writes or reads by name. Per-level keys use the scene index.
#include <string>

namespace glint::ProgressKeys {

// Strings made once: the keys are read and written in play, where a key made from characters
// on each call would be a heap allocation (they are longer than a string holds in place).
inline const std::string kHighestLevelCompleted = "HIGHEST_LEVEL_COMPLETED";
inline const std::string kLastLevelPlayed = "LAST_LEVEL_PLAYED";
inline const std::string kSettingsBgm = "SETTINGS_BGM";
inline const std::string kSettingsSfx = "SETTINGS_SFX";

// "LEVEL_" and the index with at least three digits: LEVEL_001, LEVEL_042, LEVEL_1234.
std::string LevelPrefix(int sceneIndex);
std::string LevelComplete(int sceneIndex);           // LEVEL_001_COMPLETE
std::string LevelBonus(int sceneIndex, int bonuses);  // LEVEL_001_BONUS_2
std::string LevelAttempt(int sceneIndex);            // LEVEL_001_ATTEMPT
std::string LevelHint(int sceneIndex);               // LEVEL_001_HINT: how far the hint was shown (1-3)

}  // namespace glint::ProgressKeys
