// Level data as a hostile author writes it. Each case once ended `validate` with an uncaught
// exception, overflowed the stack, ran out of memory, opened a file outside the project, hung on
// a FIFO, passed values that abort Box2D in play or quietly became other values. Every one must
// be an error naming the file and JSON path.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <iostream>

#include "platform/data/level_data.h"
#include "platform/scene/limits.h"
#include "platform/setup/platform_setup.h"
#include "platform/scene/log.h"
#include "platform/scene/registry.h"
#include "platform/scene/setting_codec.h"
#include "support/temp_project.h"

namespace glint {
namespace {
namespace fs = std::filesystem;

// Writes broken projects into temporary folders and checks the errors that ValidateProject,
// LevelData and LoadProjectFile give for them. Cases() is a table whose rows hold a lambda that
// writes the project and the file, JSON pointer and message that one LoadError must carry.
// IsAnErrorNamingFileAndPath runs each row in its own TempProject and validates it twice, with
// templates handled in two ways. Two separate tests build scenes into a Runtime and try the limit
// on the scene list. Register has to come before a scene that names Knobs, since the type is found
// through the global ComponentRegistry.
class Knobs : public Component {
public:
    // The Integer2e62 and Mask2e40 rows set these two. Knobs adds no range of its own, so the
    // errors they expect come from what an int and a LayerMask can hold.
    int count = 0;
    LayerMask mask;
};

void Register() {
    RegisterPlatformModules();
    auto& r = ComponentRegistry::Global();
    // The registry outlives a single test and Register runs before each row, so the Has check
    // keeps Knobs from being added a second time.
    if (!r.Has<Knobs>()) r.Add<Knobs>("Knobs").setting("count", &Knobs::count).setting("mask", &Knobs::mask);
}

// Repeats open, then close, depth times around the leaf: Nested("[", "0", "]", 2) gives [[0]]. It
// loops instead of recursing, so building 100000 levels costs the test itself no stack.
std::string Nested(const std::string& open, const std::string& leaf, const std::string& close, int depth) {
    std::string s;
    // Sized up front to avoid regrowing: for DeepPositionObject the opening text has 6 characters
    // and the closing one 1, so 7 * 100000 + 1 = 700001 bytes.
    s.reserve((open.size() + close.size()) * static_cast<size_t>(depth) + leaf.size());
    for (int i = 0; i < depth; ++i) s += open;
    s += leaf;
    for (int i = 0; i < depth; ++i) s += close;
    return s;
}

// One scene object with the given components and extra keys.
std::string Object(const std::string& extra, const std::string& components = "") {
    // Both arguments are raw JSON without a leading comma, and an empty one is left out:
    // Object("\"scale\": 2") gives {"id": "a", "scale": 2}. A list of components may hold several,
    // separated by commas.
    std::string o = "{\"id\": \"a\"";
    if (!extra.empty()) o += ", " + extra;
    if (!components.empty()) o += ", \"components\": [" + components + "]";
    return o + "}";
}
// The text goes in unchanged, so it may be several objects separated by commas. Scene("") is a
// valid empty scene, used where the fault lies in another file.
std::string Scene(const std::string& objects) { return "{\"objects\": [" + objects + "]}"; }

// A row passes when a single LoadError fits file, path and message together. File and message are
// looked for anywhere in the error's strings, but path must be equal, so an empty path fits only
// an error that carries no pointer.
struct Case {
    const char* name;
    std::function<void(test::TempProject&)> write;  // scene 1 and anything else
    const char* file;                               // the error's file ends with this
    std::string path;                               // exact JSON pointer
    const char* message;                            // part of the message
};

// Scene 0 is always valid and empty, so the scene under test is scenes/1.json, the file many rows
// expect. projectExtra passes further project.json keys, such as the "physics" object.
void SceneIs(test::TempProject& p, const std::string& scene, const std::string& projectExtra = "") {
    p.WriteScenes({R"({"objects": []})", scene}, projectExtra);
}

// Scene 1 is listed at `path` instead of scenes/1.json.
void SceneAt(test::TempProject& p, const std::string& path) {
    // Written by hand because the listed path is itself the thing under test. Nothing is created
    // at that path: a row that needs a link or a FIFO there adds it after this call. The path is
    // not escaped, so it must be valid inside a JSON string.
    p.Write("project.json", R"({"scenes": [{"name": "Start", "path": "scenes/0.json"}, {"name": "Odd", "path": ")" +
                                path + "\"}]}");
    p.Write("scenes/0.json", R"({"objects": []})");
}

const std::string kLong(300, 'n');

// Building the table touches no files; the lambdas run later, each in its own project. Expected
// paths may be computed here: DeepChildrenObjects nests 60 levels and expects "/objects/0"
// followed by 49 times "/children/0". With the top object at depth 0, that is the first object
// past the limit of 48.
std::vector<Case> Cases() {
    return {
        // Uncaught exceptions.
        {"TemplateChildrenString", [](auto& p) { SceneIs(p, Scene("")); p.WriteTemplate("t", R"({"id": "t", "children": "x"})"); },
         "templates/t.json", "/children", "expected a list of objects"},
        {"TemplateChildNumber", [](auto& p) { SceneIs(p, Scene("")); p.WriteTemplate("t", R"({"id": "t", "children": [5]})"); },
         "templates/t.json", "/children/0", "expected an object"},
        {"OverLongSceneName", [](auto& p) { SceneAt(p, "scenes/" + kLong + kLong + ".json"); },
         "project.json", "/scenes/1/path", "longer than"},
        {"OverLongTemplateName", [](auto& p) { SceneIs(p, Scene(R"({"template": ")" + kLong + "\"}")); },
         "scenes/1.json", "/objects/0/template", "longer than"},
        {"SceneSymlinkLoop", [](auto& p) { SceneAt(p, "scenes/loop.json"); fs::create_symlink("loop.json", p.root() + "/scenes/loop.json"); },
         "project.json", "/scenes/1/path", "loop.json"},
        {"TemplateSymlinkLoop", [](auto& p) { SceneIs(p, Scene(R"({"template": "loop"})")); fs::create_symlink("loop.json", p.root() + "/templates/loop.json"); },
         "scenes/1.json", "/objects/0/template", "loop"},
        {"TemplatesFolderSymlinkLoop", [](auto& p) {
             SceneIs(p, Scene(""));
             // The name must be free before create_symlink can take it. The link's target is
             // relative to the folder holding the link, so "templates" points back at itself and
             // can never be resolved.
             fs::remove_all(p.root() + "/templates");
             fs::create_symlink("templates", p.root() + "/templates");
         }, "templates", "", "templates folder"},
        // Stack and memory.
        {"DeepSettingValue", [](auto& p) { SceneIs(p, Scene(Object("\"layer\": " + Nested("[", "0", "]", 100000)))); },
         "scenes/1.json", "", "nest deeper than"},
        {"DeepPositionObject", [](auto& p) { SceneIs(p, Scene(Object("\"position\": " + Nested("{\"a\": ", "0", "}", 100000)))); },
         "scenes/1.json", "", "nest deeper than"},
        {"DeepChildrenJson", [](auto& p) { SceneIs(p, Scene(Nested("{\"children\": [", "{}", "]}", 5000))); },
         "scenes/1.json", "", "nest deeper than"},
        {"DeepChildrenObjects", [](auto& p) { SceneIs(p, Scene(Nested("{\"children\": [", "{}", "]}", 60))); },
         "scenes/1.json", "/objects/0" + [] { std::string s; for (int i = 0; i < 49; ++i) s += "/children/0"; return s; }(),
         "nest deeper than 48"},
        {"TemplateDoubling", [](auto& p) {
             // Each of t0 to t29 places the next template twice, so the count follows n(i) = 1 + 2
             // * n(i+1) with n(30) = 1. The 31 small files thus describe 2^31 - 1 = 2147483647
             // objects. The error is expected on the scene's own instance, which calls for a count
             // before anything is built.
             SceneIs(p, Scene(R"({"template": "t0"})"));
             for (int i = 0; i < 30; ++i)
                 p.WriteTemplate("t" + std::to_string(i), "{\"id\": \"r\", \"children\": [{\"id\": \"x\", \"template\": \"t" + std::to_string(i + 1) +
                                                          "\"}, {\"id\": \"y\", \"template\": \"t" + std::to_string(i + 1) + "\"}]}");
             // Ends the chain, since t29 refers to t30; without it the project would also contain
             // a reference to a missing template.
             p.WriteTemplate("t30", R"({"id": "leaf"})");
         }, "scenes/1.json", "/objects/0/template", "expands to more than 20000 objects"},
        {"TemplatesTooDeep", [](auto& p) {
             // One child per template keeps the total at 31 objects, far below the 20000 of the
             // row above, so only the nesting is at fault. With t0 as the first level, t15 is the
             // sixteenth, and its child would open the seventeenth; hence the error belongs to
             // t15.json.
             SceneIs(p, Scene(R"({"template": "t0"})"));
             for (int i = 0; i < 30; ++i)
                 p.WriteTemplate("t" + std::to_string(i), "{\"id\": \"r\", \"children\": [{\"template\": \"t" + std::to_string(i + 1) + "\"}]}");
             p.WriteTemplate("t30", R"({"id": "leaf"})");
         }, "templates/t15.json", "/children/0/template", "nest deeper than 16"},
        {"HugeFile", [](auto& p) { SceneIs(p, Scene("") + std::string(limits::kMaxFileBytes, ' ')); },
         "scenes/1.json", "", "larger than"},
        // Files outside the project.
        {"SceneClimbsOut", [](auto& p) { SceneAt(p, "../../../etc/hostname"); }, "project.json", "/scenes/1/path", "'..'"},
        {"SceneAbsolute", [](auto& p) { SceneAt(p, "/etc/hostname"); }, "project.json", "/scenes/1/path", "absolute"},
        {"SceneSymlinkOut", [](auto& p) { SceneAt(p, "scenes/out.json"); fs::create_symlink("/etc/hostname", p.root() + "/scenes/out.json"); },
         "project.json", "/scenes/1/path", "outside the project"},
        {"TemplateClimbsOut", [](auto& p) { SceneIs(p, Scene(R"({"template": "../../x"})")); },
         "scenes/1.json", "/objects/0/template", "'..'"},
        {"TemplateSymlinkOut", [](auto& p) { SceneIs(p, Scene(R"({"template": "dev"})")); fs::create_symlink("/dev/zero", p.root() + "/templates/dev.json"); },
         "scenes/1.json", "/objects/0/template", "outside the project"},
        {"AssetClimbsOut", [](auto& p) { SceneIs(p, Scene(Object("", R"({"type": "SpriteRenderer", "sprite": "../../../etc/x"})"))); },
         "scenes/1.json", "/objects/0/components/0/sprite", "'..'"},
        {"SceneIsFifo", [](auto& p) { SceneAt(p, "scenes/fifo.json"); ASSERT_EQ(mkfifo((p.root() + "/scenes/fifo.json").c_str(), 0600), 0); },
         "scenes/fifo.json", "", "not a regular file"},
        {"SpriteIsFifo", [](auto& p) {
             SceneIs(p, Scene(Object("", R"({"type": "SpriteRenderer", "sprite": "pipe"})")));
             fs::create_directories(p.root() + "/sprites");
             // Opening a FIFO for reading normally blocks until a writer appears, so the loader
             // has to look at the file's type before it opens it. A failed ASSERT_EQ here returns
             // from the lambda only; the test body still goes on to validate.
             ASSERT_EQ(mkfifo((p.root() + "/sprites/pipe.png").c_str(), 0600), 0);
         }, "scenes/1.json", "/objects/0/components/0/sprite", "not a regular file"},
        {"SpriteSymlinkOut", [](auto& p) {
             SceneIs(p, Scene(Object("", R"({"type": "SpriteRenderer", "sprite": "out"})")));
             fs::create_directories(p.root() + "/sprites");
             // The name "out" holds neither ".." nor a leading slash, so only following the link
             // shows where it leads. The message speaks of the asset folder, while the scene and
             // template rows speak of the project.
             fs::create_symlink("/etc/hostname", p.root() + "/sprites/out.png");
         }, "scenes/1.json", "/objects/0/components/0/sprite", "outside the asset folder"},
        // Physical values.
        {"Position1e39", [](auto& p) { SceneIs(p, Scene(Object("\"position\": [1e39, 0]"))); }, "scenes/1.json", "/objects/0/position", "finite"},
        {"PositionBeyondRange", [](auto& p) { SceneIs(p, Scene(Object("\"position\": [2e5, 0]"))); }, "scenes/1.json", "/objects/0/position", "within"},
        {"WorldPositionBeyondRange", [](auto& p) {
             // Each position is acceptable by itself, but the child's world position adds up to
             // 90000 + 90000 = 180000. The error is therefore expected on the child, where the sum
             // goes out of range.
             SceneIs(p, Scene(R"({"position": [90000, 0], "children": [{"position": [90000, 0]}]})"));
         }, "scenes/1.json", "/objects/0/children/0/position", "beyond"},
        {"Scale1e20", [](auto& p) { SceneIs(p, Scene(Object("\"scale\": 1e20", R"({"type": "Rigidbody2D"}, {"type": "BoxCollider2D"})"))); },
         "scenes/1.json", "/objects/0/scale", "within"},
        {"ScaledBoxTooLarge", [](auto& p) {
             // Neither scale is refused alone, but together they multiply the collider by 5000 *
             // 5000 = 25000000. The row gives no size, so the default one is what gets scaled, and
             // the error still points at the "size" key.
             SceneIs(p, Scene(R"({"scale": 5000, "children": [{"scale": 5000, "components": [{"type": "BoxCollider2D"}]}]})"));
         }, "scenes/1.json", "/objects/0/children/0/components/0/size", "once scaled"},
        {"Mass1e308", [](auto& p) { SceneIs(p, Scene(Object("", R"({"type": "Rigidbody2D", "mass": 1e308})"))); },
         "scenes/1.json", "/objects/0/components/0/mass", "finite"},
        {"MassZero", [](auto& p) { SceneIs(p, Scene(Object("", R"({"type": "Rigidbody2D", "mass": 0})"))); },
         "scenes/1.json", "/objects/0/components/0/mass", "above 0"},
        {"GravityScaleHuge", [](auto& p) { SceneIs(p, Scene(Object("", R"({"type": "Rigidbody2D", "gravityScale": 1e30})"))); },
         "scenes/1.json", "/objects/0/components/0/gravityScale", "must lie"},
        {"ProjectGravity", [](auto& p) { SceneIs(p, Scene(""), R"("physics": {"gravity": [0, 1e308]})"); }, "project.json", "/physics/gravity", "within"},
        {"CircleRadius1e38", [](auto& p) { SceneIs(p, Scene(Object("", R"({"type": "CircleCollider2D", "radius": 1e38})"))); },
         "scenes/1.json", "/objects/0/components/0/radius", "once scaled"},
        {"CircleRadiusNegative", [](auto& p) { SceneIs(p, Scene(Object("", R"({"type": "CircleCollider2D", "radius": -1})"))); },
         "scenes/1.json", "/objects/0/components/0/radius", "above 0"},
        {"BoxSizeZero", [](auto& p) { SceneIs(p, Scene(Object("", R"({"type": "BoxCollider2D", "size": [0, 1]})"))); },
         "scenes/1.json", "/objects/0/components/0/size", "above 0"},
        {"EdgeCoordinate1e30", [](auto& p) { SceneIs(p, Scene(Object("", R"({"type": "EdgeCollider2D", "points": [[0, 0], [1e30, 0]]})"))); },
         "scenes/1.json", "/objects/0/components/0/points", "within"},
        {"EdgeRepeatedPoint", [](auto& p) { SceneIs(p, Scene(Object("", R"({"type": "EdgeCollider2D", "points": [[0, 0], [0, 0]]})"))); },
         "scenes/1.json", "/objects/0/components/0/points/1", "repeats"},
        {"PolygonCoordinate1e30", [](auto& p) { SceneIs(p, Scene(Object("", R"({"type": "PolygonCollider2D", "paths": [[[0, 0], [1e30, 0], [0, 1]]]})"))); },
         "scenes/1.json", "/objects/0/components/0/paths/0", "within"},
        {"PolygonTwoDistinctPoints", [](auto& p) { SceneIs(p, Scene(Object("", R"({"type": "PolygonCollider2D", "paths": [[[0, 0], [1, 0], [0, 0]]]})"))); },
         "scenes/1.json", "/objects/0/components/0/paths/0", "3 distinct"},
        {"PolygonCollinear", [](auto& p) { SceneIs(p, Scene(Object("", R"({"type": "PolygonCollider2D", "paths": [[[0, 0], [1, 1], [2, 2], [3, 3]]]})"))); },
         "scenes/1.json", "/objects/0/components/0/paths/0", "one line"},
        // Silent truncation.
        {"Integer2e62", [](auto& p) { SceneIs(p, Scene(Object("", R"({"type": "Knobs", "count": 4611686018427387904})"))); },
         "scenes/1.json", "/objects/0/components/0/count", "-2147483648 to 2147483647"},
        {"Layer2e32", [](auto& p) { SceneIs(p, Scene(Object("\"layer\": 4294967296"))); }, "scenes/1.json", "/objects/0/layer", "unknown layer"},
        {"Mask2e40", [](auto& p) { SceneIs(p, Scene(Object("", R"({"type": "Knobs", "mask": 1099511627776})"))); },
         "scenes/1.json", "/objects/0/components/0/mask", "4294967295"},
        {"Enumeration99", [](auto& p) { SceneIs(p, Scene(Object("", R"({"type": "Rigidbody2D", "bodyType": 99})"))); },
         "scenes/1.json", "/objects/0/components/0/bodyType", "from 0 to 2"},
        {"FixedDeltaTimeHuge", [](auto& p) { SceneIs(p, Scene(""), R"("physics": {"fixedDeltaTime": 1e300})"); }, "project.json", "/physics/fixedDeltaTime", "seconds from"},
        {"FixedDeltaTimeTiny", [](auto& p) { SceneIs(p, Scene(""), R"("physics": {"fixedDeltaTime": 1e-44})"); }, "project.json", "/physics/fixedDeltaTime", "seconds from"},
        {"PhysicsUnknownKey", [](auto& p) { SceneIs(p, Scene(""), R"("physics": {"gravty": [0, -9.8]})"); }, "project.json", "/physics/gravty", "unknown key"},
        // Values the view maths, the particles and the text layout cannot take: once loaded
        // they divided by zero, reserved gigabytes or took minutes a frame.
        {"CameraOfNoSize", [](auto& p) { SceneIs(p, Scene(Object("", R"({"type": "Camera", "orthographicSize": 0})"))); },
         "scenes/1.json", "/objects/0/components/0/orthographicSize", "must lie from 0.001 to 100000 m (is 0)"},
        {"CameraViewportOfNoSize", [](auto& p) { SceneIs(p, Scene(Object("", R"({"type": "Camera", "rect": [0, 0, 0, 0]})"))); },
         "scenes/1.json", "/objects/0/components/0/rect", "width and height from 0.001 to 1 (is [0, 0, 0, 0])"},
        {"ParticlesPastTheBudget", [](auto& p) { SceneIs(p, Scene(Object("", R"({"type": "ParticleSystem", "maxParticles": 2147483647})"))); },
         "scenes/1.json", "/objects/0/components/0/maxParticles", "must lie from 0 to 200000"},
        {"TextPastTheBudget", [](auto& p) {
             // The length comes from the limit, but the expected message spells out 10001 and
             // 10000, so a change of kMaxTextLength must be carried over to the text below.
             SceneIs(p, Scene(Object("", R"({"type": "Text", "text": ")" + std::string(limits::kMaxTextLength + 1, 'x') + "\"}")));
         }, "scenes/1.json", "/objects/0/components/0/text", "is 10001 bytes in 1 lines; at most 10000 bytes and 200 lines"},
        {"TextOfTooManyLines", [](auto& p) {
             std::string lines;
             // Adds a backslash and an n, which the JSON reader turns into one newline; a raw
             // newline inside a JSON string would be a syntax error instead. 200 newlines separate
             // 201 lines, and at 200 bytes the text stays well within its length limit.
             for (size_t i = 0; i < limits::kMaxTextLines; ++i) lines += "\\n";
             SceneIs(p, Scene(Object("", R"({"type": "Text", "text": ")" + lines + "\"}")));
         }, "scenes/1.json", "/objects/0/components/0/text", "in 201 lines"},
        {"InstanceParentNumber", [](auto& p) {
             // A plain object comes first, so the instance has index 1 in the expected path. The
             // template is valid, which leaves the numeric parent as the only fault.
             SceneIs(p, Scene(R"({"id": "a"}, {"template": "t", "parent": 5})"));
             p.WriteTemplate("t", R"({"id": "t"})");
         }, "scenes/1.json", "/objects/1/parent", "expected an object id"},
        {"InstanceIdNumber", [](auto& p) { SceneIs(p, Scene(R"({"template": "t", "id": 7})")); p.WriteTemplate("t", R"({"id": "t"})"); },
         "scenes/1.json", "/objects/0/id", "expected a string id"},
        {"InstanceComponents", [](auto& p) { SceneIs(p, Scene(R"({"template": "t", "components": []})")); p.WriteTemplate("t", R"({"id": "t"})"); },
         "scenes/1.json", "/objects/0/components", "from the template"},
        {"OverrideOfMissingComponent", [](auto& p) {
             // Override keys go from object id to component type: "k" exists in the template but
             // has no components, so the error must reach down to "Nope" and not stop at "k".
             SceneIs(p, Scene(R"({"template": "t", "overrides": {"k": {"Nope": {}}}})"));
             p.WriteTemplate("t", R"({"id": "t", "children": [{"id": "k"}]})");
         }, "scenes/1.json", "/objects/0/overrides/k/Nope", "does not have"},
    };
}

class HostileLevelData : public ::testing::TestWithParam<Case> {
protected:
    // Done for each row, so that a row picked out by a test filter also finds its component types.
    void SetUp() override { Register(); }
};

// Collects the errors of a first validation into one text while searching for the wanted one, then
// validates the same unchanged folder again and compares. Errors beyond the wanted one do not fail
// a row, but they are part of the comparison.
TEST_P(HostileLevelData, IsAnErrorNamingFileAndPath) {
    const Case& c = GetParam();
    test::TempProject project;
    c.write(project);
    LogCapture log;
    std::vector<LoadError> errors = ValidateProject(project.root());
    bool found = false;
    std::string all;
    for (auto& e : errors) {
        all += "\n  " + e.ToString();
        std::string file = e.file;
        bool fileOk = file.find(c.file) != std::string::npos;
        // All three parts must match on the same error; the right file on one and the right
        // message on another do not count.
        if (fileOk && e.path == c.path && e.message.find(c.message) != std::string::npos) found = true;
    }
    // Prints the errors of passing rows too, which helps when choosing the expected strings for a
    // new row.
    if (getenv("GLINT_SHOW_ERRORS")) std::cerr << c.name << ":" << all << "\n";
    EXPECT_TRUE(found) << "wanted " << c.file << ": " << c.path << ": ..." << c.message << "...; got" << all;
    // Templates read from their JSON for every instance report exactly the same, in the same order.
    std::string fromJson;
    // Uses the same prefix and ToString as the first pass, so equal strings mean the same errors
    // with the same text in the same order.
    for (auto& e : ValidateProject(project.root(), false)) fromJson += "\n  " + e.ToString();
    EXPECT_EQ(all, fromJson);
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileLevelData, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// A rejected scene leaves the running one up, and every problem of a file is listed at once.
TEST(HostileLevelDataLoad, RejectedSceneKeepsThePreviousOneAndListsEveryProblem) {
    // A plain TEST has no fixture to do this in SetUp.
    Register();
    test::TempProject project;
    // Scene 1 has three objects with one fault each: a position that is not finite, an unknown
    // layer and a parent that is not an id. The loader has to carry on after each fault to report
    // them all.
    project.WriteScenes({R"({"objects": [{"id": "kept"}]})",
                         Scene(R"({"position": [1e39, 0]}, {"layer": 4294967296}, {"template": "t", "parent": 5})")});
    project.WriteTemplate("t", R"({"id": "t"})");
    Runtime rt;
    LogCapture log;
    LevelData* data = InstallLevelData(rt, project.root());
    ASSERT_NE(data, nullptr);
    std::vector<LoadError> errors;
    // Must succeed first, so that the rejected scene has a running one that it could damage.
    ASSERT_TRUE(data->BuildSceneFile("scenes/0.json", errors));
    EXPECT_FALSE(data->BuildSceneFile("scenes/1.json", errors));
    ASSERT_EQ(errors.size(), 3u);
    // The errors come in the order of the objects in the file, and the checks by index rely on
    // that.
    EXPECT_EQ(errors[0].path, "/objects/0/position");
    EXPECT_EQ(errors[1].path, "/objects/1/layer");
    EXPECT_EQ(errors[2].path, "/objects/2/parent");
    // One object rules out both an emptied runtime and leftovers of the rejected scene; the name
    // then shows that it is the old object.
    ASSERT_EQ(rt.objects().size(), 1u);
    EXPECT_EQ(rt.objects()[0]->name(), "kept");
}

// The scene list is a budget: at its limit a project loads; one entry past it is an error at
// the list, and nothing past the limit is read.
TEST(HostileLevelDataBudget, SceneListAtItsLimitLoadsAndOnePastItIsAnError) {
    // One below the limit, the limit and one above, here 999, 1000 and 1001, each in a new
    // project.
    for (size_t count : {limits::kMaxScenes - 1, limits::kMaxScenes, limits::kMaxScenes + 1}) {
        test::TempProject project;
        std::string list;
        // The comma goes before all entries but the first. They all name the same scene file, so
        // one small file on disk is enough, and the two counts that load show that repeated names
        // and paths are accepted.
        for (size_t i = 0; i < count; ++i) list += std::string(i ? ", " : "") + R"({"name": "S", "path": "scenes/0.json"})";
        project.Write("project.json", "{\"scenes\": [" + list + "]}");
        project.Write("scenes/0.json", R"({"objects": []})");
        ProjectSettings settings;
        std::vector<LoadError> errors;
        bool ok = LoadProjectFile(project.root() + "/project.json", settings, errors);
        if (count <= limits::kMaxScenes) {
            EXPECT_TRUE(ok) << count;
            EXPECT_EQ(settings.scenes.size(), count);
        } else {
            ASSERT_FALSE(ok);
            // Exactly one error, so the entry past the limit adds none of its own to the one for
            // the list.
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_EQ(errors[0].path, "/scenes");
            // The figures are written out and not built from kMaxScenes, so changing the limit
            // means changing this text as well.
            EXPECT_EQ(errors[0].message, "lists 1001 scenes; a project lists at most 1000");
        }
    }
}

}  // namespace
}  // namespace glint
