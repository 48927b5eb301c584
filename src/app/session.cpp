#include "app/session.h"

#include "analytics/module.h"
#include "behaviours/module.h"
#include "core/launcher_behavior.h"
#include "core/miss_cue.h"
#include "core/module.h"
#include "elements/module.h"
#include "level/collectible_behavior.h"
#include "level/end_behavior.h"
#include "level/intro_card.h"
#include "level/level_bonus_count.h"
#include "level/module.h"
#include "lighting/module.h"
#include "level/scene_loader.h"
#include "settings/audio_mixer_initializer.h"
#include "settings/module.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_system.h"
#include "platform/scene/log.h"
#include "platform/services/analytics_service.h"
#include "platform/services/application.h"
#include "platform/services/preferences.h"
#include "platform/services/random.h"

namespace glint {

void RegisterGameModules() {
    RegisterPlatformModules();
    RegisterBehavioursModule();
    RegisterLevelModule();
    RegisterCoreModule();
    RegisterElementsModule();
    RegisterLightingModule();
    RegisterAnalyticsModule();
    RegisterSettingsModule();
}

void ResetProcessWideState() {
    SceneLoader::ForgetLoadState();
    Application::ResetState();
    MissCue::ForgetLosses();
    // The item counters start again at each scene load, but only in a runtime that has loaded
    // an item: a level without any would otherwise report what the last session left.
    CollectibleBehavior::ResetCounts();
    ForgetCountedLevels();
    EndBehavior::levelCompleteListeners.Clear();
    LauncherBehavior::launchedListeners.Clear();
}

Session::Session(const SessionOptions& o) {
    ResetProcessWideState();
    IntroCardPage::SetSuppressed(!o.introCards);
    Application::SetHeadless(o.headless);
    AudioMixer::Main()->ResetParameters();
    Random::Seed(o.seed);

    if (o.persistentPrefs) {
        prefs_ = std::make_unique<SqlitePreferencesStore>(DefaultPreferencesPath(o.dataDir));
    } else {
        auto mem = std::make_unique<MemoryPreferencesStore>();
        for (auto& [k, v] : o.initialPrefs) mem->SetInt(k, v);
        prefs_ = std::move(mem);
    }
    Preferences::Use(prefs_.get());
    // Before anything can sound: the music of the first scene starts at its stored level.
    AudioMixerInitializer::ApplyStoredSwitches(*AudioMixer::Main());
    Analytics::SetEnabled(o.analytics);
    if (o.analyticsToFile) {
        analytics_ = std::make_unique<JsonLinesAnalyticsSink>(DefaultAnalyticsPath(o.dataDir));
        Analytics::UseSink(analytics_.get());
    } else {
        Analytics::UseSink(nullptr);
    }

    RegisterGameModules();
    rt_ = std::make_unique<Runtime>();
    rt_->editMode = o.editMode;
    PlatformOptions po;
    po.project = o.assets;
    po.render = o.render;
    po.audioDevice = o.audioDevice;
    platform_ = InstallPlatform(*rt_, po);
    rt_->scenes().fadeOutSeconds = o.levelFadeOut;
    if (platform_.audio) platform_.audio->SeedVariation(o.seed);
}

Session::~Session() {
    // The runtime goes first, while both services still have their stores, so whatever it writes
    // on the way down has a place to go. The global pointers are cleared next, before the stores
    // are freed with the members.
    rt_.reset();
    Preferences::Use(nullptr);
    Analytics::UseSink(nullptr);
}

bool Session::Start(int index) {
    if (!ok()) return false;
    // The outcome is read back from the active index.
    rt_->scenes().Load(index);  // logs an index outside the list
    // Before any load the active index is -1, so -1 alone would read as started.
    return index >= 0 && rt_->scenes().activeIndex() == index;
}

}  // namespace glint
