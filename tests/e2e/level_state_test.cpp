// Every shipped scene (the game, the bench scenes, the demos) loads into the same objects,
// components and settings whichever way the loader builds template instances: from the
// compact form parsed once per project, or by reading the template's JSON for each instance.
// GLINT_STATE_DUMP=<folder> also writes each scene's description there, to compare two builds.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/session.h"
#include "platform/audio/audio_mixer.h"
#include "platform/data/level_data.h"
#include "platform/scene/log.h"
#include "platform/services/analytics_service.h"
#include "platform/services/application.h"
#include "platform/services/preferences.h"
#include "platform/services/random.h"
#include "platform/setup/platform_setup.h"
#include "level/scene_loader.h"
#include "support/state_dump.h"

using namespace glint;
namespace fs = std::filesystem;

namespace {

struct Project {
    const char* name;
    const char* folder;  // under the source tree
};

// Loads every scene of the project in order into one runtime (so later scenes reuse what the
// first ones parsed), describing the state after each load.
std::vector<std::string> LoadEveryScene(const std::string& root, bool templateForms) {
    SceneLoader::ForgetLoadState();
    Application::ResetState();
    Application::SetHeadless(true);
    AudioMixer::Main()->ResetParameters();
    Random::Seed(1);
    static MemoryPreferencesStore prefs;
    prefs.DeleteAll();
    Preferences::Use(&prefs);
    Analytics::UseSink(nullptr);
    RegisterGameModules();
    LogCapture log;
    Runtime rt;
    PlatformOptions po;
    po.project = root;
    Platform p = InstallPlatform(rt, po);
    EXPECT_NE(p.data, nullptr);
    std::vector<std::string> out;
    if (!p.data) return out;
    p.data->SetTemplateForms(templateForms);
    for (int i = 0; i < rt.scenes().sceneCount(); ++i) {
        rt.scenes().Load(i);
        EXPECT_EQ(rt.scenes().activeIndex(), i) << root << " scene " << i;
        out.push_back(test::DescribeState(rt));
    }
    return out;
}

class LevelState : public ::testing::TestWithParam<Project> {};

TEST_P(LevelState, EverySceneLoadsTheSameState) {
    std::string root = std::string(GLINT_SOURCE_DIR) + "/" + GetParam().folder;
    std::vector<std::string> states = LoadEveryScene(root, true);
    std::vector<std::string> fromJson = LoadEveryScene(root, false);
    ASSERT_FALSE(states.empty());
    ASSERT_EQ(states.size(), fromJson.size());
    for (size_t i = 0; i < states.size(); ++i) EXPECT_TRUE(states[i] == fromJson[i]) << GetParam().folder << " scene " << i;
    if (const char* dir = std::getenv("GLINT_STATE_DUMP")) {
        fs::create_directories(dir);
        for (size_t i = 0; i < states.size(); ++i)
            std::ofstream(fs::path(dir) / (std::string(GetParam().name) + "_" + std::to_string(i) + ".txt")) << states[i];
    }
}

INSTANTIATE_TEST_SUITE_P(Projects, LevelState,
                         ::testing::Values(Project{"game", "assets"}, Project{"bench", "assets/bench"},
                                           Project{"lighting_demo", "assets/demos/lighting"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
