/*
 * Handles the winning of a level, from contact with the goal to the summary page. The first frame
 * looks up the menu and builds the preference keys; the first collider to enter then has its body
 * stopped and put into orbit, progress is stored, listeners are told and a routine switches the
 * menu after a delay. The wasTriggered_ flag lets this happen once per goal.
 */
#include "level/end_behavior.h"

#include "behaviours/orbit_target.h"
#include "level/collectible_behavior.h"
#include "level/haptics.h"
#include "level/menu_behavior.h"
#include "level/progress_keys.h"
#include "level/scene_loader.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/scene/log.h"
#include "platform/scene/registry.h"
#include "platform/scene/runtime.h"
#include "platform/services/preferences.h"

namespace glint {

namespace {
constexpr float kOrbitSpeed = 100;  // degrees per second around the goal
constexpr int kSummaryState = 1;
}  // namespace

void EndBehavior::OnFirstFrame() {
    menu_ = runtime().FindFirst<MenuBehavior>();
    levelCompleteListeners.Clear();
    keysLevel_ = SceneLoader::CurrentLevelIndex();
    completeKey_ = ProgressKeys::LevelComplete(keysLevel_);
    // Counts 0 to 8 inclusive, which is why the array holds kBonusKeysMade + 1 strings.
    for (int k = 0; k <= kBonusKeysMade; ++k) bonusKeys_[k] = ProgressKeys::LevelBonus(keysLevel_, k);
    // Room for the keys play writes first: the win's, the shots' attempt counter, the seen
    // marks of the level's first-time cards.
    Preferences::ReserveKeys(24);
    if (!GetComponent<Collider2D>())
        Log::Error("EndBehavior: its object has no Collider2D, so the goal can never be reached",
                   DescribeComponent(this));
}

void EndBehavior::OnTriggerEnter(Collider2D* other) {
    if (!menu_ || wasTriggered_ || !other) return;
    // Set before any of the work, so further colliders entering during the orbit or the delay are
    // ignored.
    wasTriggered_ = true;

    GameObject* entering = other->gameObject();
    Rigidbody2D* body = entering->GetComponent<Rigidbody2D>();
    if (!body) body = other->attachedRigidbody();  // a collider on a child of the body
    if (body)
        body->setVelocity({0, 0});
    else
        Log::Warning("EndBehavior: '" + entering->name() + "' entered the goal without a Rigidbody2D to stop",
                     DescribeComponent(this));

    auto* orbit = entering->AddComponent<OrbitTarget>();
    orbit->target = transform();
    orbit->speed = kOrbitSpeed;

    LevelComplete();
    StartRoutine(ShowSummary());
}

void EndBehavior::LevelComplete() {
    const int level = SceneLoader::CurrentLevelIndex();
    UpdateCompletion(level);
    UpdateCollectibles(level);
    UpdateHighestLevelCompleted(level);
    haptics::Pulse(haptics::kWinMs);
    // Every key is written first: subscribers read the new progress.
    levelCompleteListeners.Raise();
}

void EndBehavior::UpdateCompletion(int level) {
    // The kept key fits only the level it was built for; for another level the key is built here.
    if (level == keysLevel_) Preferences::SetInt(completeKey_, 1);  // (a ?: would copy the kept key)
    else Preferences::SetInt(ProgressKeys::LevelComplete(level), 1);
}

void EndBehavior::UpdateCollectibles(int level) {
    const int n = CollectibleBehavior::collected();
    // Also guards the array index: a count of 9 or more takes the branch that builds its key.
    const bool made = level == keysLevel_ && n >= 0 && n <= kBonusKeysMade;
    if (made) Preferences::SetInt(bonusKeys_[n], 1);
    else Preferences::SetInt(ProgressKeys::LevelBonus(level, n), 1);
}

// The stored level only rises: with 5 stored, winning level 3 again leaves 5.
void EndBehavior::UpdateHighestLevelCompleted(int level) {
    if (Preferences::GetInt(ProgressKeys::kHighestLevelCompleted, 0) < level)
        Preferences::SetInt(ProgressKeys::kHighestLevelCompleted, level);
}

Routine EndBehavior::ShowSummary() {
    co_await WaitForSeconds(showSummaryDelay);
    // Looked up again after the wait, since the menu may have gone in the meantime.
    if (MenuBehavior* menu = menu_.get()) menu->SwitchStateTo(kSummaryState);
}

}  // namespace glint
