#pragma once
// References of the summary page. The bonus display itself is carried by the slots
// (CollectibleUIBehavior, CollectibleCompleteBehavior); UpdateState is kept for bindings.
#include <memory>
#include <vector>

#include "platform/scene/describe.h"
#include "platform/scene/game_object.h"
#include "platform/scene/object.h"

namespace glint {

class Image;
class Sprite;

class SummaryBehavior : public Component {
public:
    GLINT_COMPONENT(SummaryBehavior);
    GLINT_SETTINGS(goalImage, collectibles, collectibleCompleted)
    GLINT_OPERATIONS(UpdateState)

    Ref<Image> goalImage;
    std::vector<Ref<Image>> collectibles;
    std::shared_ptr<Sprite> collectibleCompleted;

    void UpdateState() {}
};

}  // namespace glint
