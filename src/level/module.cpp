/*
 * Enters the level folder's components in the global component registry, in groups. The behaviours
 * module is registered first, then a check for SceneLoader decides whether the rest has already
 * been done. On the first pass the intro pictures are defined before the component types are
 * added.
 */
#include "level/module.h"

#include "behaviours/module.h"
#include "level/collectible_behavior.h"
#include "level/collectible_complete_behavior.h"
#include "level/collectible_ui_behavior.h"
#include "level/enable_disable_on_player_pref.h"
#include "level/end_behavior.h"
#include "level/end_of_game_text.h"
#include "level/intro_card.h"
#include "level/intro_pictures.h"
#include "level/level_select_button_behavior.h"
#include "level/level_select_collectible_behavior.h"
#include "level/level_select_pages.h"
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
#include "platform/scene/setting_codec.h"

namespace glint {

void RegisterLevelModule() {
    // Runs ahead of the check below, so repeated calls reach the behaviours module too.
    RegisterBehavioursModule();  // the goal adds an OrbitTarget at run time
    auto& reg = ComponentRegistry::Global();
    // SceneLoader stands for the whole folder: once it is registered, a further call stops here
    // and neither defines the pictures nor registers a type twice. It must therefore stay in the
    // lists below, and must not be registered on its own elsewhere beforehand, or the other
    // components would be skipped.
    if (reg.Has<SceneLoader>()) return;
    DefineIntroPictures();
    reg.Register<SceneLoader,
                 LoadLevel,
                 LoadLevelOffset,
                 LoadFirstLevel,
                 LoadLastLevelPlayed,
                 SetLastLevelPlayed>();

    reg.Register<PlayerPrefsReset,
                 EnableDisableOnPlayerPref,
                 SetPlayerPrefIntOnEvent>();

    reg.Register<MenuBehavior>();

    reg.Register<EndBehavior,
                 PauseOnMenu>();

    reg.Register<CollectibleBehavior,
                 CollectibleCompleteBehavior>();
    reg.Register<CollectibleUIBehavior,
                 SummaryBehavior>();

    reg.Register<LevelSelectButtonBehavior,
                 LevelSelectCollectibleBehavior,
                 SetLevelNumber,
                 LevelSelectPages,
                 IntroCard,
                 IntroCardPage,
                 EndOfGameText>();
}

}  // namespace glint
