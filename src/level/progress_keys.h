#pragma once
// Every preference key the game writes or reads by name. Per-level keys use the scene index.
#include <string>

namespace glint::ProgressKeys {

inline constexpr const char* kHighestLevelCompleted = "HIGHEST_LEVEL_COMPLETED";
inline constexpr const char* kLastLevelPlayed = "LAST_LEVEL_PLAYED";
inline constexpr const char* kSettingsBgm = "SETTINGS_BGM";
inline constexpr const char* kSettingsSfx = "SETTINGS_SFX";

// "LEVEL_" and the index with at least three digits: LEVEL_001, LEVEL_042, LEVEL_1234.
std::string LevelPrefix(int sceneIndex);
std::string LevelComplete(int sceneIndex);           // LEVEL_001_COMPLETE
std::string LevelBonus(int sceneIndex, int bonuses);  // LEVEL_001_BONUS_2
std::string LevelAttempt(int sceneIndex);            // LEVEL_001_ATTEMPT
std::string LevelHint(int sceneIndex);               // LEVEL_001_HINT: how far the hint was shown (1-3)

}  // namespace glint::ProgressKeys
