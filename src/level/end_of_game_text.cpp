#include "level/end_of_game_text.h"

#include "level/level_bonus_count.h"
#include "level/scene_loader.h"
#include "platform/scene/log.h"
#include "platform/scene/runtime.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/text.h"

namespace glint {

void EndOfGameText::ReserveForPlay(RecycledNeeds&, int) const {
    const int last = runtime().scenes().sceneCount() - 1;
    if (last < 1 || SceneLoader::CurrentLevelIndex() != last) return;
    CountBonusItems(runtime(), 1, last);
    if (auto* text = GetComponent<Text>()) text->text.reserve(heading.size() + 48);  // room for the line below
}

void EndOfGameText::OnEnable() {
    int last = runtime().scenes().sceneCount() - 1;
    if (SceneLoader::CurrentLevelIndex() != last || last < 1) {
        gameObject()->SetActive(false);
        return;
    }
    auto* text = GetComponent<Text>();
    if (!text) {
        Log::Error("EndOfGameText: no Text on its object", DescribeComponent(this));
        return;
    }
    // The summary shows after the progress keys are written, so this level counts too.
    BonusTotals t = BonusTotalsOf(runtime(), 1, last);
    std::string& line = text->text;  // written in place, into the room made at the load
    line.assign(heading);
    line += "\n\u2605 ";
    line += std::to_string(t.earned);
    line += " / ";
    line += std::to_string(t.held);
    line += " BONUS ITEMS";
}

}  // namespace glint
