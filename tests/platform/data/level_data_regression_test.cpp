// Inputs the level-data fuzzers found. A number too large for a double (1e400) made the JSON
// reader throw past its handler and ended the game; it must be an error naming the file.
#include <gtest/gtest.h>

#include "platform/data/level_data.h"
#include "platform/scene/log.h"
#include "support/temp_project.h"

namespace glint {
namespace {

TEST(LevelDataRegression, NumberOutOfRangeIsAnErrorInEveryFileKind) {
    test::TempProject project;
    project.WriteScenes({R"({"objects": []})", R"({"objects": [{"position": [1e400, 0]}]})"});
    project.WriteTemplate("huge", R"({"id": "huge", "scale": -2e999})");
    project.Write("broken_project.json", R"({"scenes": [], "fixedDeltaTime": 3333e3333})");

    ProjectSettings settings;
    std::vector<LoadError> errors;
    EXPECT_FALSE(LoadProjectFile(project.root() + "/broken_project.json", settings, errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].file.find("broken_project.json"), std::string::npos);
    EXPECT_NE(errors[0].message.find("3333e3333"), std::string::npos) << errors[0].message;

    Runtime rt;
    LogCapture log;
    LevelData* data = InstallLevelData(rt, project.root());
    ASSERT_NE(data, nullptr);
    errors.clear();
    EXPECT_FALSE(data->BuildSceneFile("scenes/1.json", errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].file.find("1.json"), std::string::npos);
    EXPECT_NE(errors[0].message.find("not valid JSON"), std::string::npos);
    EXPECT_TRUE(rt.objects().empty());

    errors.clear();
    EXPECT_EQ(data->TemplateOriginal("huge", errors), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].file.find("huge.json"), std::string::npos);

    // The same loader still takes a good scene afterwards.
    errors.clear();
    EXPECT_TRUE(data->BuildSceneFile("scenes/0.json", errors));
}

}  // namespace
}  // namespace glint
