// Light values that once passed `validate` and then overflowed the ray casts or the mesh in play
// (a Range of 3e13, a MaxVertCount of 1e8) are level errors naming the file and setting.
#include <gtest/gtest.h>

#include "lighting/module.h"
#include "platform/data/level_data.h"
#include "platform/scene/log.h"
#include "support/temp_project.h"

namespace glint {
namespace {

TEST(Light2DLimits, OutOfRangeSettingsAreLevelErrors) {
    RegisterLightingModule();
    struct Case {
        const char* setting;
        const char* value;
        const char* message;
    };
    for (const Case& c : {Case{"Range", "3e13", "from 0 to 10000"}, Case{"Range", "-1", "from 0 to 10000"},
                          Case{"MaxVertCount", "100000000", "from 1 to 100000"}, Case{"MaxVertCount", "0", "from 1 to 100000"},
                          Case{"Angle", "400", "0 to 360"}}) {
        SCOPED_TRACE(std::string(c.setting) + " " + c.value);
        test::TempProject project;
        project.WriteScenes({std::string(R"({"objects": [{"components": [{"type": "Light2D", ")") + c.setting + "\": " + c.value + "}]}]}"});
        LogCapture log;
        auto errors = ValidateProject(project.root());
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].file.find("scenes/0.json"), std::string::npos);
        EXPECT_EQ(errors[0].path, std::string("/objects/0/components/0/") + c.setting);
        EXPECT_NE(errors[0].message.find(c.message), std::string::npos) << errors[0].message;
    }
}

}  // namespace
}  // namespace glint
