#pragma once
// The level's goal. The first collider to enter its trigger area (the projectile) is stopped and
// set circling the goal; the completion is stored, `levelCompleteListeners` is raised at once and
// the menu shows the summary page (state 1) `showSummaryDelay` seconds later. A goal that found
// no menu at its first frame never completes the level.
#include <string>

#include "platform/scene/describe.h"
#include "platform/scene/event.h"
#include "platform/scene/game_object.h"
#include "platform/scene/object.h"

namespace glint {

class MenuBehavior;
using LevelCompleted = Event<>;

class EndBehavior : public Component {
public:
    GLINT_COMPONENT(EndBehavior);
    GLINT_SETTINGS(showSummaryDelay)
    // The goal's first frame empties levelCompleteListeners before the scene's subscribers
    // add themselves.
    static constexpr int kExecutionOrder = -100;

    float showSummaryDelay = 2;

    // One list for every goal; each goal empties it at its first frame, dropping what earlier
    // scenes left behind.
    static inline LevelCompleted levelCompleteListeners;

    bool wasTriggered() const { return wasTriggered_; }

    void OnFirstFrame() override;
    void OnTriggerEnter(Collider2D* other) override;

private:
    void LevelComplete();
    void UpdateCompletion(int level);
    void UpdateCollectibles(int level);
    void UpdateHighestLevelCompleted(int level);
    Routine ShowSummary();

    Ref<MenuBehavior> menu_;
    bool wasTriggered_ = false;
    // The keys the win writes, made at the first frame (the win itself makes no strings).
    static constexpr int kBonusKeysMade = 8;
    int keysLevel_ = -1;
    std::string completeKey_;
    std::string bonusKeys_[kBonusKeysMade + 1];
};

}  // namespace glint
