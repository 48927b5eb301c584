/*
 * Each enabling starts a routine that compares the bonus items taken so far with the slot's
 * minimum, then either switches the object off or waits and plays its animation and sound.
 */
#include "level/collectible_complete_behavior.h"

#include "level/collectible_behavior.h"
#include "platform/audio/audio_source.h"
#include "platform/render/animator.h"
#include "platform/scene/log.h"

namespace glint {

namespace {
const std::string kCompleteState = "collectible-complete";  // made once: played in play
}  // namespace

void CollectibleCompleteBehavior::OnEnable() { StartRoutine(Show()); }

Routine CollectibleCompleteBehavior::Show() {
    // Decided before the wait, so an unearned slot doesn't linger for the delay; with a minimum of
    // 2, one item hides it and two keep it.
    if (CollectibleBehavior::collected() < minimumCollected) {
        gameObject()->SetActive(false);
        co_return;
    }
    co_await WaitForSeconds(animationDelay);
    // A missing piece is reported and the other still plays.
    if (auto* animator = GetComponent<Animator>())
        animator->Play(kCompleteState);
    else
        Log::Error("CollectibleCompleteBehavior: no Animator on its object to play \"collectible-complete\"",
                   DescribeComponent(this));
    if (auto* audio = GetComponent<AudioSource>())
        audio->Play();
    else
        Log::Error("CollectibleCompleteBehavior: no AudioSource on its object", DescribeComponent(this));
}

}  // namespace glint
