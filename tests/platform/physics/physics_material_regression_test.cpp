// Same fault as the level data's, in the physics material loader: a number no double holds
// (1e400) threw past the parse-error handler. It must come back as an error naming the file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/physics/physics_material2d.h"
#include "platform/scene/assets.h"

namespace glint {
namespace {

TEST(PhysicsMaterialRegression, NumberOutOfRangeIsAnErrorNamingTheFile) {
    std::string pattern = (std::filesystem::temp_directory_path() / "glint-material-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path root = pattern;
    std::filesystem::create_directories(root / "materials/physics");
    std::ofstream(root / "materials/physics/huge.json") << R"({"friction": 1e400})";
    const std::string before = Assets::Root();
    Assets::SetRoot(root.string());

    std::string error;
    EXPECT_EQ(LoadPhysicsMaterial2D("huge", error), nullptr);
    EXPECT_NE(error.find("huge.json"), std::string::npos) << error;

    Assets::SetRoot(before);
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace glint
