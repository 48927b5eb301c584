/*
 * Judges one bonus icon against the stored progress. The first judgement saves the image's picture
 * as the earned one, and each judgement starts by putting it back. The parent's name then gives
 * the level, which decides whether the object is hidden, left as it is or given the incomplete
 * picture.
 */
#include "level/level_select_collectible_behavior.h"

#include "level/level_number.h"
#include "level/progress_keys.h"
#include "platform/scene/runtime.h"
#include "platform/services/preferences.h"
#include "platform/ui/image.h"

namespace glint {

namespace {
constexpr int kMostBonuses = 3;
constexpr const char* kWho = "LevelSelectCollectibleBehavior";
}  // namespace

void LevelSelectCollectibleBehavior::OnFirstFrame() { Refresh(); }

void LevelSelectCollectibleBehavior::Refresh() {
    if (auto* image = GetComponent<Image>()) {
        // Taken once: by a later call the image may already show incompletedSprite, which would
        // then pass for the earned picture.
        if (!judged_) earnedSprite_ = image->sprite;
        image->sprite = earnedSprite_;
    }
    judged_ = true;
    Transform* parent = transform()->parent();
    if (!parent) throw RuntimeError(std::string(kWho) + ": the icon has no parent level button");
    const int level = LevelNumberOf(parent->gameObject(), kWho);
    if (IsLevelLocked(level)) {
        gameObject()->SetActive(false);
        return;
    }
    // Completing with more bonus items earns the icons for fewer too.
    for (int k = count; k <= kMostBonuses; ++k)
        if (Preferences::GetInt(ProgressKeys::LevelBonus(level, k), 0) == 1) return;
    auto* image = GetComponent<Image>();
    if (!image) throw RuntimeError(std::string(kWho) + ": the icon has no Image");
    image->sprite = incompletedSprite;
}

}  // namespace glint
