// The canonical written form of the project's JSON files: numbers as the shortest text of the
// same float, every shipped file the same after two passes, and every shipped scene and template
// building the very same objects from its canonical text as from the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "app/session.h"
#include "platform/data/canonical_json.h"
#include "platform/data/level_data.h"
#include "platform/scene/runtime.h"
#include "platform/setup/platform_setup.h"
#include "support/state_dump.h"
#include "support/temp_folder.h"

namespace glint {
namespace {
namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

struct NumberCase {
    const char* in;
    const char* out;
};

TEST(CanonicalNumbers, ShortestTextOfTheSameFloat) {
    const NumberCase cases[] = {
        {"0.5700000000000001", "0.57"},     // a float typed in the editor, widened to a double
        {"0.30000000000000004", "0.3"},
        {"-1.1480501890182495", "-1.1480502"},  // a float's exact double value
        {"2.0", "2.0"},                      // stays a number of the float kind
        {"3", "3"},                          // integers as they are
        {"-7", "-7"},
        {"1e-7", "1e-07"},
        {"123456789.0", "1.2345679e+08"},   // the float nearest to it, in the fewest digits
        {"1e39", "1e+39"},                  // beyond the float range: kept, the loader reports it
    };
    for (const auto& c : cases) {
        Json j = Json::parse(c.in);
        std::string text = data::NumberText(j);
        EXPECT_EQ(text, c.out) << c.in;
        if (std::isfinite(static_cast<float>(j.get<double>()))) {
            EXPECT_EQ(static_cast<float>(Json::parse(text).get<double>()), static_cast<float>(j.get<double>())) << c.in;
        }
    }
}

TEST(CanonicalText, EntriesOneALineInTheFormatsKeyOrder) {
    Json scene = Json::parse(R"({"name": "T", "objects": [
        {"components": [{"size": [1, 2], "type": "BoxCollider2D"}], "position": [0.1, 2], "id": "a"},
        {"id": "p", "children": [{"id": "c", "children": [{"id": "d"}]}]}]})");
    EXPECT_EQ(data::CanonicalText(scene), R"({
  "name": "T",
  "objects": [
    {"id": "a", "position": [0.1, 2], "components": [{"type": "BoxCollider2D", "size": [1, 2]}]},
    {"id": "p", "children": [
      {"id": "c", "children": [
        {"id": "d"}
      ]}
    ]}
  ]
}
)");
}

std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Every JSON file under assets/: the game's project and the demo and bench projects.
std::vector<fs::path> ShippedJson() {
    std::vector<fs::path> out;
    for (auto& e : fs::recursive_directory_iterator(GLINT_ASSETS_DIR))
        if (e.is_regular_file() && e.path().extension() == ".json") out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

TEST(CanonicalText, EveryShippedFileIsInIt) {
    size_t files = 0;
    for (const fs::path& file : ShippedJson()) {
        ++files;
        EXPECT_EQ(ReadText(file), data::CanonicalText(Json::parse(ReadText(file))))
            << file << " is not in the canonical form: build/src/app/glint format " << file.string();
    }
    EXPECT_GT(files, 200u);
}

TEST(CanonicalText, FormattingTwiceChangesNothingAndKeepsEveryValue) {
    for (const fs::path& file : ShippedJson()) {
        Json doc = Json::parse(ReadText(file));
        std::string once = data::CanonicalText(doc);
        Json again = Json::parse(once);
        EXPECT_EQ(data::CanonicalText(again), once) << file;
        // Same structure and keys; numbers the same floats.
        std::function<bool(const Json&, const Json&)> same = [&](const Json& a, const Json& b) {
            if (a.is_number() && b.is_number()) return static_cast<float>(a.get<double>()) == static_cast<float>(b.get<double>());
            if (a.type() != b.type() || a.size() != b.size()) return false;
            if (a.is_object()) {
                for (auto it = a.begin(); it != a.end(); ++it)
                    if (!b.contains(it.key()) || !same(it.value(), b[it.key()])) return false;
                return true;
            }
            if (a.is_array()) {
                for (size_t i = 0; i < a.size(); ++i)
                    if (!same(a[i], b[i])) return false;
                return true;
            }
            return a == b;
        };
        EXPECT_TRUE(same(doc, again)) << file;
    }
}

// What a project builds from its scene files, each scene and every template a line each.
std::string BuildEverything(const std::string& root) {
    std::string out;
    RegisterGameModules();
    auto project = Json::parse(ReadText(fs::path(root) / "project.json"));
    for (auto& sc : project["scenes"]) {
        Runtime rt;
        Platform p = InstallPlatform(rt, PlatformOptions{root, RenderOptions::Headless()});
        std::vector<LoadError> errors;
        EXPECT_TRUE(p.data && p.data->BuildSceneFile(sc["path"].get<std::string>(), errors)) << sc["path"];
        out += test::DescribeState(rt);
    }
    return out;
}

TEST(CanonicalText, EveryShippedSceneBuildsTheSameObjectsFromItsCanonicalText) {
    test::TempFolder copy{"glint-canonical"};
    fs::copy(GLINT_ASSETS_DIR, copy.path(), fs::copy_options::recursive);
    for (const char* folder : {"scenes", "templates"})
        for (auto& e : fs::directory_iterator(copy.path() / folder))
            if (e.path().extension() == ".json") {
                std::string canonical = data::CanonicalText(Json::parse(ReadText(e.path())));
                std::ofstream(e.path(), std::ios::binary | std::ios::trunc) << canonical;
            }
    EXPECT_TRUE(BuildEverything(GLINT_ASSETS_DIR) == BuildEverything(copy.path().string()));
}

}  // namespace
}  // namespace glint
