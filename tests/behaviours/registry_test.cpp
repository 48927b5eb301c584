// Every behaviour loads from level data under its class name with each of its settings.
#include <gtest/gtest.h>

#include "behaviours_fixture.h"

using namespace glint;
using namespace glint::test;

namespace {

// Holds a table of component types with their settings against the registry and the level loader.
// For each row the test finds the type, compares the number of settings, then builds a small scene
// in which "host" carries the component and "other" is there to be referred to. The count and the
// loader work together: the loader refuses unknown names and the count catches left-out ones, so a
// setting added to a component must be added to its row too.
struct Entry {
    const char* type;
    // Written without braces or a leading comma, unlike the settings in the resting-contact cases;
    // the test adds what each use needs. Empty means that the type has no settings.
    const char* settings;  // JSON members after the type
};

// Each carries every setting it has; references point at "other", templates at "spark".
const Entry kEverySetting[] = {
    {"InstantiateOnDisable", R"("prefab": {"template": "spark"})"},
    {"InstantiateOnDestroy", R"("prefab": {"template": "spark"})"},
    {"InstantiateOnHit", R"("prefab": {"template": "spark"})"},
    {"InstantiateOnTrigger", R"("prefab": {"template": "spark"})"},
    {"InstantiateOnTriggerExit2D", R"("prefab": {"template": "spark"})"},
    {"InstantiateOnTap", R"("prefab": {"template": "spark"}, "relativePos": [0, 1, 0])"},
    {"EnableTargetOnDisable", R"("target": "other")"},
    {"EnableTargetOnHit", R"("target": "other")"},
    {"EnableTargetOnTriggerEnter2D", R"("target": "other")"},
    {"EnableTargetOnTriggerExit", R"("target": "other")"},
    {"DisableOnTap", ""},
    {"DisableOnTrigger", ""},
    {"DisableOnTriggerExit2D", ""},
    {"DisableOtherOnCollide", R"("tagToDisable": "Player")"},
    {"DestroyOtherOnCollide", ""},
    {"TriggerOnce", ""},
    {"DetachChildOnDisable", R"("child": "other")"},
    {"DetachChildOnHit", R"("child": "other")"},
    {"DetachChildOnTriggerEnter2D", R"("child": "other")"},
    {"PlayAudioOnHit", ""},
    {"PlayAudioOnTriggerExit2D", ""},
    {"PlayAudioOnTargetEnabled", ""},
    {"PlayAudioOnTap", ""},
    {"SpriteSwapOnTrigger", R"("sprite": "star")"},
    {"DestroyAfterTime", R"("duration": 2)"},
    {"DisableAfterTime", R"("duration": 2)"},
    {"DestroyAfterAudioPlays", ""},
    {"ParticleSystemAutoDestruct", R"("disableOnly": true)"},
    {"SpriteFadeOut", R"("duration": 2)"},
    {"ImmortalBehavior", ""},
    {"DetachFromParent", ""},
    {"PauseOnEnable", ""},
    {"UnpauseOnDisable", ""},
    {"SetInitialVelocity", R"("speed": 4, "localDir": [1, 0, 0])"},
    {"AccelerateToTarget", R"("target": "other", "magnitude": 2)"},
    {"GravitateToTarget", R"("target": "other", "acceleration": 2)"},
    {"PushTargetOnHit", R"("target": "other", "startSpeed": 2)"},
    {"OrbitTarget", R"("target": "other", "speed": 45)"},
    {"RotateOverTime", R"("angularSpeed": 10)"},
    {"ScaleOverTime", R"("factor": 1, "dampingFactor": 0.5)"},
    {"CopyParentTransform", R"("copyPosition": false, "copyRotation": false, "copyScale": false)"},
};

TEST(BehavioursRegistry, EveryComponentLoadsWithEverySetting) {
    RegisterBehavioursModule();
    RegisterBehavioursModule();  // a second call changes nothing
    TempProject project;
    // The template has to exist in the project before the rows are built, since the spawner rows
    // name it.
    project.WriteTemplate("spark", kSpark);
    project.WriteScenes({R"({"objects": [{"id": "other"}]})"});
    LogCapture log;
    Runtime rt;
    Platform platform = InstallPlatform(rt, PlatformOptions{project.root(), {}, false});
    ASSERT_NE(platform.data, nullptr);
    for (const Entry& e : kEverySetting) {
        const ComponentType* type = ComponentRegistry::Global().Find(e.type);
        // Ends the whole test, because the next line reads through the pointer. The later checks
        // only record a failure and let the remaining rows run.
        ASSERT_NE(type, nullptr) << e.type;
        // Wrapped in braces, the OrbitTarget row parses to an object with 2 members, so the type
        // must declare 2 settings. An empty row becomes {} and must match 0.
        EXPECT_EQ(type->settings().size(), nlohmann::json::parse(std::string("{") + e.settings + "}").size())
            << e.type << ": the table misses a setting";
        // The comma is added only when settings follow; a trailing one would be invalid JSON and
        // make parse throw.
        std::string comp = std::string(R"({"type": ")") + e.type + "\"" + (*e.settings ? std::string(", ") + e.settings : "") + "}";
        // A fresh list for each row, so an error is blamed on the type that caused it.
        std::vector<LoadError> errors;
        platform.data->BuildSceneJson(nlohmann::json::parse(R"({"objects": [{"id": "other"}, {"id": "host", "components": [)" + comp + "]}]}"),
                                      e.type, errors);
        EXPECT_TRUE(errors.empty()) << e.type << ": " << (errors.empty() ? "" : errors[0].ToString());
    }
    // A misspelt setting is refused, so the table above really names each setting.
    std::vector<LoadError> errors;
    platform.data->BuildSceneJson(
        nlohmann::json::parse(R"({"objects": [{"id": "host", "components": [{"type": "OrbitTarget", "sped": 1}]}]})"), "typo", errors);
    EXPECT_FALSE(errors.empty());
}

}  // namespace
