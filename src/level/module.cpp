#include "level/module.h"

#include "level/enable_disable_on_player_pref.h"
#include "level/load_first_level.h"
#include "level/load_last_level_played.h"
#include "level/load_level.h"
#include "level/load_level_offset.h"
#include "level/menu_behavior.h"
#include "level/player_prefs_reset.h"
#include "level/scene_loader.h"
#include "level/set_last_level_played.h"
#include "level/set_player_pref_int_on_event.h"
#include "platform/scene/registry.h"

namespace glint {

void RegisterLevelModule() {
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
}

}  // namespace glint
