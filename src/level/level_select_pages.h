#pragma once
// On the level select page: shows the project's levels in packs of `levelsPerPage`, one pack a
// page, through a fixed set of level buttons (`slots`) that it renames to the levels of the
// page shown. Each button shows as many bonus icons as its level holds, centred; the current
// level (the next to play) shows its "Current" child; the page's title is its pack's title and
// `collected` counts the bonus items earned in the pack. The page opens on the current level's
// pack; `NextPage` and `PreviousPage` turn it.
#include <string>
#include <vector>

#include "platform/scene/game_object.h"
#include "platform/scene/object.h"
#include "platform/ui/text.h"  // complete: reference settings
#include "platform/scene/describe.h"

namespace glint {

class LevelSelectPages : public Component {
public:
    GLINT_COMPONENT(LevelSelectPages);
    GLINT_SETTINGS(slots, packTitles, title, collected, previous, next, levelsPerPage, iconSpacing)
    GLINT_OPERATIONS(NextPage, PreviousPage)
    // -20: renames its level buttons before their first frames judge the names.
    static constexpr int kExecutionOrder = -20;
    std::vector<Ref<GameObject>> slots;  // level buttons, in reading order
    std::vector<std::string> packTitles;  // one per page; pages past the list are numbered
    Ref<Text> title;
    Ref<Text> collected;
    Ref<GameObject> previous;  // hidden on the first page
    Ref<GameObject> next;      // hidden on the last page
    int levelsPerPage = 20;
    float iconSpacing = 34;  // reference pixels between bonus icons

    int page() const { return page_; }
    int pageCount() const;
    int levelCount() const;    // levels in the project (scenes after the start scene)
    int currentLevel() const;  // the next to play: one above the highest completed, at most the last

    void OnFirstFrame() override;
    void OnEnable() override;
    void NextPage();
    void PreviousPage();

private:
    void Show(int page, bool refresh);
    void ShowSlot(GameObject* slot, int level, bool refresh);
    bool started_ = false;
    int page_ = 0;
};

}  // namespace glint
