/*
 * Spreads the levels over pages by reusing a fixed set of slot objects. Show picks the page, gives
 * each slot its level and adds up the page's bonus items, while ShowSlot renames the slot and
 * arranges its marks. The name carries the level to the button and icon components, which read it
 * at their own first frame or, when refresh is true, through their Refresh. Showing a page reads
 * the scene files of its levels that are not counted yet.
 */
#include "level/level_select_pages.h"

#include <algorithm>
#include <string>

#include "level/level_bonus_count.h"
#include "level/level_number.h"
#include "level/level_select_button_behavior.h"
#include "level/level_select_collectible_behavior.h"
#include "level/progress_keys.h"
#include "platform/scene/log.h"
#include "platform/scene/math.h"
#include "platform/scene/runtime.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/preferences.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"

namespace glint {
namespace {
constexpr int kMostBonuses = 3;  // the progress keys count up to three
}  // namespace

// Levels are the scene indices from 1 on, so scene 0 is left out: 10 scenes make levels 1 to 9.
int LevelSelectPages::levelCount() const { return std::max(0, runtime().scenes().sceneCount() - 1); }

int LevelSelectPages::pageCount() const {
    // Rounds up: 20 levels at 9 a page give (20 + 8) / 9 = 3 pages. Without levels there is still
    // one page, which keeps the clamp range in Show valid.
    int per = std::max(1, levelsPerPage);
    return std::max(1, (levelCount() + per - 1) / per);
}

int LevelSelectPages::currentLevel() const {
    // The saturating sum keeps a stored maximum int from overflowing. With 9 levels all completed,
    // 10 is clamped back to 9.
    int next = mathf::SaturatingAdd(Preferences::GetInt(ProgressKeys::kHighestLevelCompleted, 0), 1);
    return std::clamp(next, 1, std::max(1, levelCount()));
}

// Before the buttons' own first frames, so they judge the names of the page shown.
void LevelSelectPages::OnFirstFrame() {
    started_ = true;
    // Levels count from 1 and pages from 0: at 9 a page, level 10 gives (10 - 1) / 9 = 1, the
    // second page.
    Show((currentLevel() - 1) / std::max(1, levelsPerPage), false);
}

// Shown again (back from another page): the progress may have changed.
void LevelSelectPages::OnEnable() {
    // Goes to the current level's page, not the one last browsed. Before the first frame this does
    // nothing.
    if (started_) Show((currentLevel() - 1) / std::max(1, levelsPerPage), true);
}

void LevelSelectPages::NextPage() {
    if (page_ + 1 < pageCount()) Show(page_ + 1, true);
}

void LevelSelectPages::PreviousPage() {
    if (page_ > 0) Show(page_ - 1, true);
}

void LevelSelectPages::Show(int page, bool refresh) {
    page_ = std::clamp(page, 0, pageCount() - 1);
    int per = std::max(1, levelsPerPage);
    int first = page_ * per + 1;
    int earned = 0, held = 0;
    for (size_t i = 0; i < slots.size(); ++i) {
        GameObject* slot = slots[i].get();
        if (!slot) {
            Log::Error("LevelSelectPages: slots[" + std::to_string(i) + "] is missing", DescribeComponent(this));
            // A missing slot leaves a gap: the later slots keep their levels, and its own level is
            // absent from the totals.
            continue;
        }
        int level = first + static_cast<int>(i);
        // Slots beyond levelsPerPage or past the last level are hidden and keep their old name.
        bool shown = static_cast<int>(i) < per && level <= levelCount();
        slot->SetActive(shown);
        if (!shown) continue;
        ShowSlot(slot, level, refresh);
        int n = BonusItemsInLevel(runtime(), level);
        held += std::min(n, kMostBonuses);
        earned += BonusItemsEarned(level, n);
    }
    if (Text* t = title.get())
        t->text = page_ < static_cast<int>(packTitles.size()) ? packTitles[static_cast<size_t>(page_)]
                                                             : "PACK " + std::to_string(page_ + 1);
    if (Text* c = collected.get()) c->text = held > 0 ? "\u2605 " + std::to_string(earned) + " / " + std::to_string(held) : "";
    if (GameObject* p = previous.get()) p->SetActive(page_ > 0);
    if (GameObject* n = next.get()) n->SetActive(page_ + 1 < pageCount());
}

void LevelSelectPages::ShowSlot(GameObject* slot, int level, bool refresh) {
    // Has to come before the Refresh calls below, which take the level from this name.
    slot->setName(std::to_string(level));
    Transform* t = slot->transform();
    if (Transform* current = t->Find("Current")) current->gameObject()->SetActive(level == currentLevel());
    // As many icons as the level holds, centred under the number; locked levels hide theirs.
    int held = std::min(BonusItemsInLevel(runtime(), level), kMostBonuses);
    for (int k = 1; k <= kMostBonuses; ++k) {
        Transform* icon = t->Find("Bonus " + std::to_string(k));
        if (!icon) continue;
        bool has = k <= held;
        icon->gameObject()->SetActive(has && !IsLevelLocked(level));
        // Centres the icons around 0: with 3 held they sit at -1, 0 and 1 times iconSpacing, with
        // 2 at -0.5 and 0.5.
        if (auto* rect = icon->GetComponent<UIRect>())
            rect->anchoredPosition.x = (static_cast<float>(k) - (static_cast<float>(held) + 1) * 0.5f) * iconSpacing;
        if (refresh && has)
            if (auto* b = icon->GetComponent<LevelSelectCollectibleBehavior>()) b->Refresh();
    }
    if (refresh)
        if (auto* b = slot->GetComponent<LevelSelectButtonBehavior>()) b->Refresh();
}

}  // namespace glint
