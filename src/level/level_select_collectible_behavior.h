#pragma once
// A bonus icon under a level button (whose name is the level number). Hidden on locked levels;
// otherwise it keeps its earned picture when the level was ever completed with at least `count`
// bonus items, and shows `incompletedSprite` when not. Needs an Image on its object.
#include <memory>

#include "platform/scene/describe.h"
#include "platform/scene/game_object.h"

namespace glint {

class Sprite;

class LevelSelectCollectibleBehavior : public Component {
public:
    GLINT_COMPONENT(LevelSelectCollectibleBehavior);
    GLINT_SETTINGS(count, incompletedSprite)

    int count = 1;
    std::shared_ptr<Sprite> incompletedSprite;

    void OnFirstFrame() override;
    // Judges the icon again (its button was renamed by a level select page), from its earned
    // picture. The page reactivates the icon first; a locked level hides it again.
    void Refresh();

private:
    bool judged_ = false;
    std::shared_ptr<Sprite> earnedSprite_;
};

}  // namespace glint
