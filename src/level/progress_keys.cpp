/*
 * Builds the per-level preference keys, all on the one prefix made by `LevelPrefix`.
 */
#include "level/progress_keys.h"

#include <cstdlib>

namespace glint::ProgressKeys {

std::string LevelPrefix(int sceneIndex) {
    // Widened before `abs`, because the lowest int has no positive int counterpart.
    std::string digits = std::to_string(std::abs(static_cast<long long>(sceneIndex)));
    // Padding applies to the digits alone and the sign goes in front: 7 gives LEVEL_007, -7 gives
    // LEVEL_-007.
    if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
    return std::string("LEVEL_") + (sceneIndex < 0 ? "-" : "") + digits;
}

std::string LevelComplete(int sceneIndex) { return LevelPrefix(sceneIndex) + "_COMPLETE"; }

std::string LevelBonus(int sceneIndex, int bonuses) {
    return LevelPrefix(sceneIndex) + "_BONUS_" + std::to_string(bonuses);
}

std::string LevelAttempt(int sceneIndex) { return LevelPrefix(sceneIndex) + "_ATTEMPT"; }

std::string LevelHint(int sceneIndex) { return LevelPrefix(sceneIndex) + "_HINT"; }

}  // namespace glint::ProgressKeys
