#include "level/module.h"

#include "behaviours/module.h"
#include "level/collectible_behavior.h"
#include "level/collectible_complete_behavior.h"
#include "level/collectible_ui_behavior.h"
#include "level/enable_disable_on_player_pref.h"
#include "level/end_behavior.h"
#include "level/level_select_button_behavior.h"
#include "level/level_select_collectible_behavior.h"
#include "level/load_first_level.h"
#include "level/load_last_level_played.h"
#include "level/load_level.h"
#include "level/load_level_offset.h"
#include "level/menu_behavior.h"
#include "level/pause_on_menu.h"
#include "level/player_prefs_reset.h"
#include "level/scene_loader.h"
#include "level/set_last_level_played.h"
#include "level/set_level_number.h"
#include "level/set_player_pref_int_on_event.h"
#include "level/summary_behavior.h"
#include "platform/render/sprite.h"
#include "platform/scene/registry.h"
#include "platform/ui/image.h"

namespace glint {

void RegisterLevelModule() {
    RegisterBehavioursModule();  // the goal adds an OrbitTarget at run time
    auto& reg = ComponentRegistry::Global();
    if (reg.Has<SceneLoader>()) return;
    reg.Add<SceneLoader>("SceneLoader");
    reg.Add<LoadLevel>("LoadLevel").setting("level", &LoadLevel::level).operation("Go", &LoadLevel::Go);
    reg.Add<LoadLevelOffset>("LoadLevelOffset")
        .setting("offset", &LoadLevelOffset::offset)
        .operation("Go", &LoadLevelOffset::Go);
    reg.Add<LoadFirstLevel>("LoadFirstLevel");
    reg.Add<LoadLastLevelPlayed>("LoadLastLevelPlayed")
        .setting("settingsKey", &LoadLastLevelPlayed::settingsKey)
        .setting("defaultLevel", &LoadLastLevelPlayed::defaultLevel);
    reg.Add<SetLastLevelPlayed>("SetLastLevelPlayed").setting("settingsKey", &SetLastLevelPlayed::settingsKey);

    reg.Add<PlayerPrefsReset>("PlayerPrefsReset").operation("Reset", &PlayerPrefsReset::Reset);
    reg.Add<EnableDisableOnPlayerPref>("EnableDisableOnPlayerPref")
        .setting("playerPref", &EnableDisableOnPlayerPref::playerPref)
        .setting("defaultValue", &EnableDisableOnPlayerPref::defaultValue)
        .setting("valueToEnable", &EnableDisableOnPlayerPref::valueToEnable)
        .setting("force", &EnableDisableOnPlayerPref::force);
    reg.Add<SetPlayerPrefIntOnEvent>("SetPlayerPrefIntOnEvent")
        .setting("playerPref", &SetPlayerPrefIntOnEvent::playerPref)
        .operation("Set", &SetPlayerPrefIntOnEvent::Set);

    reg.Add<MenuBehavior>("MenuBehavior")
        .setting("initial", &MenuBehavior::initial)
        .setting("items", &MenuBehavior::items)
        .setting("listeners", &MenuBehavior::listeners)
        .operation("SwitchStateTo", &MenuBehavior::SwitchStateTo)
        .operation("Back", &MenuBehavior::Back);

    reg.Add<PauseOnMenu>("PauseOnMenu")
        .setting("pausedStates", &PauseOnMenu::pausedStates)
        .setting("playState", &PauseOnMenu::playState)
        .setting("openState", &PauseOnMenu::openState)
        .receiver("OnMenuChange", &PauseOnMenu::OnMenuChange);

    // -100: the goal's first frame empties levelCompleteListeners before the scene's subscribers add themselves.
    reg.Add<EndBehavior>("EndBehavior").setting("showSummaryDelay", &EndBehavior::showSummaryDelay).order(-100);

    reg.Add<CollectibleBehavior>("CollectibleBehavior");
    reg.Add<CollectibleCompleteBehavior>("CollectibleCompleteBehavior")
        .setting("minimumCollected", &CollectibleCompleteBehavior::minimumCollected)
        .setting("animationDelay", &CollectibleCompleteBehavior::animationDelay);
    // First frame after the bonus items' own, so a slot judges the scene's full count.
    reg.Add<CollectibleUIBehavior>("CollectibleUIBehavior").setting("index", &CollectibleUIBehavior::index).order(100);
    reg.Add<SummaryBehavior>("SummaryBehavior")
        .setting("goalImage", &SummaryBehavior::goalImage)
        .setting("collectibles", &SummaryBehavior::collectibles)
        .setting("collectibleCompleted", &SummaryBehavior::collectibleCompleted)
        .operation("UpdateState", &SummaryBehavior::UpdateState);

    // -10: sets LoadLevel.level before LoadLevel's first frame judges it, so a button past the scene list hides.
    reg.Add<LevelSelectButtonBehavior>("LevelSelectButtonBehavior").order(-10);
    reg.Add<LevelSelectCollectibleBehavior>("LevelSelectCollectibleBehavior")
        .setting("count", &LevelSelectCollectibleBehavior::count)
        .setting("incompletedSprite", &LevelSelectCollectibleBehavior::incompletedSprite);
    reg.Add<SetLevelNumber>("SetLevelNumber");
}

}  // namespace glint
