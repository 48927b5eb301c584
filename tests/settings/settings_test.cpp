// Sound switches on the mixer, the target frame rate and the outside links, run headless
// through the level loader.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/audio_mixer.h"
#include "platform/setup/platform_setup.h"
#include "platform/scene/log.h"
#include "platform/scene/registry.h"
#include "platform/scene/runtime.h"
#include "platform/services/application.h"
#include "platform/services/preferences.h"
#include "platform/ui/toggle.h"
#include "settings/audio_mixer_initializer.h"
#include "settings/audio_mixer_parameter_toggle_behavior.h"
#include "settings/module.h"
#include "support/temp_project.h"
#include "support/scene_queries.h"

using namespace glint;
using glint::test::TempProject;

namespace {

// Each test gets its own store, log, project and runtime, but the mixer, Application and the
// current preferences store are reached through static calls and outlive the test. SetUp and
// TearDown therefore both reset them, so neither an earlier suite nor this one leaks state into
// the next test.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterSettingsModule();
        Preferences::Use(&prefs);
        AudioMixer::Main()->ResetParameters();
        Application::ResetState();
        // Comes after ResetState so that the reset cannot undo it.
        Application::SetHeadless(true);  // record addresses, never open them
    }
    void TearDown() override {
        // Detaches the store before the fixture's members are destroyed, so the global pointer
        // never outlives prefs.
        Preferences::Use(nullptr);
        AudioMixer::Main()->ResetParameters();
        Application::ResetState();
    }

    // One scene holding `objects` (a JSON list body); its first frame has run on return.
    void Open(const std::string& objects) {
        // The text is pasted between the list brackets, so several objects separated by commas
        // work too. The single scene becomes index 0, the one loaded below.
        project.WriteScenes({R"({"objects": [)" + objects + "]}"});
        // A failed ASSERT here returns from Open only; the calling test carries on with whatever
        // was set up.
        ASSERT_NE(InstallPlatform(rt, PlatformOptions{project.root(), RenderOptions::Headless()}).data, nullptr) << Errors();
        rt.scenes().Load(0);
        ASSERT_EQ(rt.scenes().activeIndex(), 0) << Errors();
        // Loading alone is not enough: components such as SetTargetFramerate take effect in the
        // first frame, so tests must store their preferences before calling Open.
        rt.Frame(1 / 60.0f);
    }
    // Also finds inactive objects.
    GameObject* Object(const std::string& name) const { return test::FindObject(rt, name); }
    static float Db(const char* parameter) {
        // A start value that no test expects, so a lookup that fails and leaves it untouched
        // cannot pass for a real level.
        float v = 12345;
        EXPECT_TRUE(AudioMixer::Main()->GetFloat(parameter, v)) << parameter;
        return v;
    }
    // Calls a bound operation through the registry, as an on-screen control does.
    void Invoke(const std::string& objectName, const std::string& operation, const MessageArg& arg = {}) {
        GameObject* go = Object(objectName);
        ASSERT_NE(go, nullptr) << objectName;
        // The first component with a matching operation wins. A method of that name that is not
        // marked as an operation is passed over and the search goes on. Returning from the loop is
        // what skips the FAIL below.
        for (auto& c : go->components())
            if (const MethodInfo* m = c->type().FindMethod(InternMessage(operation)); m && m->operation)
                return m->invoke(*c, arg);
        FAIL() << operation << " is not a bindable operation on " << objectName;
    }
    std::string Errors() const { return test::ErrorLines(log); }

    // Members are destroyed in reverse order, so the runtime goes first, while its project folder,
    // the log capture and the preferences store still exist.
    MemoryPreferencesStore prefs;
    LogCapture log;
    TempProject project;
    Runtime rt;
};

// ---- AudioMixerInitializer -------------------------------------------------------------------

struct InitCase {
    const char* name;
    int bgm, sfx;  // stored values; -1 for absent
    float bgmDb, sfxDb;
};

// Adds the case parameter to the fixture; TEST_P needs a class with both bases.
class MixerInitTest : public SettingsTest, public ::testing::WithParamInterface<InitCase> {};

TEST_P(MixerInitTest, AppliesTheStoredSwitchesOnceAndRemovesItself) {
    const InitCase& c = GetParam();
    // An absent key is not written at all, because absent and 0 mean different things: absent
    // counts as on, 0 as off.
    if (c.bgm >= 0) prefs.SetInt("SETTINGS_BGM", c.bgm);
    if (c.sfx >= 0) prefs.SetInt("SETTINGS_SFX", c.sfx);
    Open(R"({"id": "mixer", "name": "Mixer", "components": [{"type": "AudioMixerInitializer", "masterMixer": "MainMixer"}]})");

    // Exact comparison works because the expected levels are whole numbers, which a float holds
    // without rounding.
    EXPECT_EQ(Db("bgmVolume"), c.bgmDb);
    EXPECT_EQ(Db("sfxVolume"), c.sfxDb);
    ASSERT_NE(Object("Mixer"), nullptr) << "its object stays";
    EXPECT_EQ(Object("Mixer")->GetComponent<AudioMixerInitializer>(), nullptr);
    // Each comparison adds 0 or 1, giving the number of keys the test itself stored. MusicOff (0,
    // -1) gives 1 + 0 = 1, so one extra key written by the component would fail.
    EXPECT_EQ(prefs.All().size(), static_cast<size_t>((c.bgm >= 0) + (c.sfx >= 0))) << "nothing is written";
    EXPECT_EQ(Errors(), "");
}

// Music plays at -20 dB when on and effects at 0 dB; off is -80 dB for both. The last argument
// names each case after its first field, so those names must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, MixerInitTest,
                         ::testing::Values(InitCase{"FreshInstall", -1, -1, -20, 0},
                                           InitCase{"BothOn", 1, 1, -20, 0},
                                           InitCase{"MusicOff", 0, -1, -80, 0},
                                           InitCase{"EffectsOff", -1, 0, -20, -80},
                                           InitCase{"BothOff", 0, 0, -80, -80},
                                           // Only 1 means on.
                                           InitCase{"OddValuesAreOff", 2, 3, -80, -80}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsTest, MixerInitializerWithoutAMixerSaysSoAndStillRemovesItself) {
    Open(R"({"id": "mixer", "name": "Mixer", "components": [{"type": "AudioMixerInitializer"}]})");
    EXPECT_NE(Errors().find("'masterMixer' is not set"), std::string::npos);
    EXPECT_EQ(Object("Mixer")->GetComponent<AudioMixerInitializer>(), nullptr);
    // 0 is the level left by the reset. With nothing stored, an initializer that had reached the
    // mixer would have set -20, as in FreshInstall.
    EXPECT_EQ(Db("bgmVolume"), 0);
}

// ---- AudioMixerParameterToggleBehavior -------------------------------------------------------

struct ToggleCase {
    const char* name;
    // When set, the checkbox means "mute": it is checked while the sound is off, and checking it
    // stores 0.
    bool invert;
    float defaultVolume;
    int stored;       // -1 for absent
    bool shownAtStart;
    bool clicked;     // the toggle's state the player then sets
    float dbAfter;    // "sfxVolume" after the click
    int storedAfter;
};

class ToggleTest : public SettingsTest, public ::testing::WithParamInterface<ToggleCase> {
protected:
    void OpenToggle(bool invert, float defaultVolume) {
        // The toggle's binding names its own object by id, so a change of the toggle reaches the
        // behavior beside it. std::to_string writes six decimals, so -20 becomes -20.000000, which
        // is still a valid JSON number.
        Open(R"({"id": "sfx", "name": "SfxToggle", "components": [
            {"type": "Toggle", "onValueChanged": [{"target": "sfx", "component": "AudioMixerParameterToggleBehavior",
                                                   "method": "OnToggle", "dynamic": true}]},
            {"type": "AudioMixerParameterToggleBehavior", "playerPrefsKey": "SETTINGS_SFX",
             "audioMixerExposedParameter": "sfxVolume", "masterMixer": "MainMixer",
             "invert": )" + std::string(invert ? "true" : "false") +
             R"(, "defaultVolume": )" + std::to_string(defaultVolume) + "}]}");
        toggle = Object("SfxToggle")->GetComponent<Toggle>();
        ASSERT_NE(toggle, nullptr);
    }
    Toggle* toggle = nullptr;
};

// The box shows the stored switch, flipped if invert is set. For MuteBoxOff, stored 0 is off and
// invert turns that into a checked box; unchecking it switches the sound on, giving its default
// volume of -3 dB and a stored 1.
TEST_P(ToggleTest, ShowsTheStoredSwitchAndAppliesAndStoresEachChange) {
    const ToggleCase& c = GetParam();
    if (c.stored >= 0) prefs.SetInt("SETTINGS_SFX", c.stored);
    OpenToggle(c.invert, c.defaultVolume);
    EXPECT_EQ(toggle->isOn, c.shownAtStart);

    // Every case sets the opposite of what is shown, so this is a real change of the toggle.
    toggle->setIsOn(c.clicked);  // as a click does: the binding calls OnToggle
    EXPECT_EQ(Db("sfxVolume"), c.dbAfter);
    // The fallback of -1 tells a key that was never written from a stored 0.
    EXPECT_EQ(prefs.GetInt("SETTINGS_SFX", -1), c.storedAfter);
    EXPECT_EQ(Errors(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ToggleTest,
    ::testing::Values(
        // name, invert, defaultVolume, stored, shown, click, dB, stored after
        ToggleCase{"FreshInstallShowsOnAndSwitchesOff", false, 0, -1, true, false, -80, 0},
        ToggleCase{"OffShowsUncheckedAndSwitchesOnAtItsVolume", false, -20, 0, false, true, -20, 1},
        ToggleCase{"OddStoredValueReadsOff", false, -5, 2, false, true, -5, 1},
        ToggleCase{"MuteBoxOnShowsUncheckedAndCheckingMutes", true, 0, 1, false, true, -80, 0},
        ToggleCase{"MuteBoxOffShowsCheckedAndUncheckingUnmutes", true, -3, 0, true, false, -3, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Guards the start-up path: if the notification passed on the level data's checked state, the
// player's stored 0 would become 1 and the level would be 0 dB.
TEST_F(ToggleTest, AStoredOffSwitchIsAppliedAndKeptWhenTheToggleIsShown) {
    // The toggle starts checked in the level data; showing the stored "off" notifies its binding.
    prefs.SetInt("SETTINGS_SFX", 0);
    OpenToggle(false, 0);
    EXPECT_FALSE(toggle->isOn);
    EXPECT_EQ(Db("sfxVolume"), -80);
    EXPECT_EQ(prefs.GetInt("SETTINGS_SFX", -1), 0);
}

TEST_F(SettingsTest, ToggleWithoutAMixerStillStoresThePlayersChoice) {
    Open(R"({"id": "bgm", "name": "BgmToggle", "components": [{"type": "Toggle"},
        {"type": "AudioMixerParameterToggleBehavior", "playerPrefsKey": "SETTINGS_BGM", "audioMixerExposedParameter": "bgmVolume"}]})");
    EXPECT_NE(Errors().find("'masterMixer' is not set"), std::string::npos);
    // This toggle has no binding, so the operation is called directly with the value a click would
    // pass.
    Invoke("BgmToggle", "OnToggle", false);
    EXPECT_EQ(prefs.GetInt("SETTINGS_BGM", -1), 0);
    // Still at the reset level; switching off through a mixer would have given -80.
    EXPECT_EQ(Db("bgmVolume"), 0);
}

TEST_F(SettingsTest, ToggleBehaviorWithoutAToggleSaysSo) {
    Open(R"({"id": "bgm", "name": "Bgm", "components": [{"type": "AudioMixerParameterToggleBehavior",
        "playerPrefsKey": "SETTINGS_BGM", "audioMixerExposedParameter": "bgmVolume", "masterMixer": "MainMixer"}]})");
    EXPECT_NE(Errors().find("no Toggle on its object"), std::string::npos);
}

// ---- Frame rate and outside links ------------------------------------------------------------

TEST_F(SettingsTest, TargetFrameRateIsSetAtTheFirstFrame) {
    struct Case {
        const char* settings;
        int expected;
    };
    // The settings text is spliced in right after the type, hence its leading comma. An empty one
    // leaves the field out, which checks the default of 30.
    for (const Case& c : {Case{"", 30}, Case{R"(, "targetFramerate": 60)", 60}}) {
        SCOPED_TRACE(c.expected);
        // The rate is shared by the whole process, so without this the second round would still
        // see 30 where it expects -1.
        Application::ResetState();
        Runtime local;
        TempProject scenes;
        scenes.WriteScenes({std::string(R"({"objects": [{"id": "fps", "components": [{"type": "SetTargetFramerate")") +
                            c.settings + "}]}]}"});
        ASSERT_NE(InstallPlatform(local, PlatformOptions{scenes.root(), RenderOptions::Headless()}).data, nullptr) << Errors();
        local.scenes().Load(0);
        EXPECT_EQ(Application::TargetFrameRate(), -1) << "not before the first frame";
        local.Frame(1 / 60.0f);
        EXPECT_EQ(Application::TargetFrameRate(), c.expected);
    }
}

// Identifiers are appended without escaping, so "&ref=menu" stays as written, and a missing
// identifier leaves the bare prefix. Rate and Bare both set idIOS, yet the expected addresses use
// only idAndroid.
TEST_F(SettingsTest, LinksOpenTheirPrefixFollowedByTheIdentifierAsItIs) {
    Open(R"(
      {"id": "page", "name": "Page", "components": [{"type": "FacebookLink", "pageId": "glint.game"}]},
      {"id": "root", "name": "Root", "components": [{"type": "FacebookLink"}]},
      {"id": "rate", "name": "Rate", "components": [
        {"type": "RateGameBehavior", "idIOS": "id123456", "idAndroid": "com.example.glint&ref=menu"}]},
      {"id": "bare", "name": "Bare", "components": [{"type": "RateGameBehavior", "idIOS": "id123456"}]},
      {"id": "own", "name": "Own", "components": [
        {"type": "FacebookLink", "pageId": "x", "addressPrefix": "https://social.example/"}]})");
    EXPECT_TRUE(Application::OpenedURLs().empty()) << "nothing opens by itself";

    for (const char* name : {"Page", "Root", "Rate", "Bare", "Own"}) Invoke(name, "Go");
    // Comparing whole lists also checks that each call opened exactly one address, in the order of
    // the calls.
    EXPECT_EQ(Application::OpenedURLs(), (std::vector<std::string>{
                                             "https://www.facebook.com/glint.game",
                                             "https://www.facebook.com/",
                                             "https://play.google.com/store/apps/details?id=com.example.glint&ref=menu",
                                             "https://play.google.com/store/apps/details?id=",
                                             "https://social.example/x",
                                         }));
}

}  // namespace
