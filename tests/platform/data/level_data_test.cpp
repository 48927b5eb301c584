// Level data through the real loader: project file, scenes, templates, errors, scene swaps.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/data/level_data.h"
#include "platform/scene/log.h"
#include "platform/scene/registry.h"
#include "platform/scene/time.h"
#include "platform/scene/setting_codec.h"

using namespace glint;
namespace fs = std::filesystem;

namespace {

// Runs the level loader on small JSON projects in a temporary folder and checks what comes out:
// objects, resolved references, errors and scene swaps. A test writes its files, calls `Install`
// to bind a loader to the runtime, then builds a scene through `Build` or swaps scenes through the
// runtime. `Build` uses the loader that `Install` sets, so that order matters. Lifecycle callbacks
// of `Probe` append to this one global list, in which the tests read the order of creation, load
// notices and first frames; set-up empties it, as it outlives each test.
std::vector<std::string> journal;

// Carries a setting for each kind of value these scenes use, and logs its callbacks under the
// object's name, so an entry reads like "x.create".
class Probe : public Component {
public:
    float speed = 1;
    int count = 0;
    std::string label;
    Color tint;
    LayerMask mask;
    Ref<GameObject> target;
    // The JSON still gives an object id, as in "anchor": "c"; the declared type makes the loader
    // store that object's transform.
    Ref<Transform> anchor;
    std::vector<Ref<GameObject>> listeners;
    Ref<GameObject> spawn;
    void OnCreate() override { journal.push_back(name() + ".create"); }
    void OnFirstFrame() override { journal.push_back(name() + ".first"); }
    void OnSceneLoaded() override { journal.push_back(name() + ".loaded"); }
};

// No scene here attaches it, which is the point: a `Ref<Needed>` to an object without one must be
// refused.
class Needed : public Component {};

class Holder : public Component {
public:
    Ref<Needed> needed;
};

// The registry is shared by the whole process. The three types are added together, so finding
// `Probe` means the others are there too.
void Register() {
    auto& r = ComponentRegistry::Global();
    if (r.Has<Probe>()) return;
    r.Add<Probe>("Probe")
        .setting("speed", &Probe::speed).setting("count", &Probe::count).setting("label", &Probe::label)
        .setting("tint", &Probe::tint).setting("mask", &Probe::mask).setting("target", &Probe::target)
        .setting("anchor", &Probe::anchor).setting("listeners", &Probe::listeners).setting("spawn", &Probe::spawn);
    r.Add<Needed>("Needed");
    r.Add<Holder>("Holder").setting("needed", &Holder::needed);
}

class LevelDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        Register();
        journal.clear();
        // Process id and test name keep tests that run in parallel out of each other's folder.
        root = fs::temp_directory_path() / ("glint-level-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "scenes");
        fs::create_directories(root / "templates");
        // The nulls hold places in the layer list, so "Projectile White" is layer 8 and "Shadow
        // Caster" layer 9. The three scene files are only listed; a test that needs one writes it.
        Write("project.json", R"({
          "scenes": [{"name": "Start", "path": "scenes/start.json"}, {"name": "One", "path": "scenes/one.json"},
                     {"name": "Broken", "path": "scenes/broken.json"}],
          "layers": ["Default", null, null, null, null, null, null, null, "Projectile White", "Shadow Caster"],
          "collisions": {"ignore": [["Projectile White", "Shadow Caster"]]},
          "sortingLayers": [{"name": "Default", "id": 0}, {"name": "Light", "id": 7}],
          "tags": ["MainCamera", "Player"]
        })");
    }
    void TearDown() override { fs::remove_all(root); }

    void Write(const std::string& rel, const std::string& text) {
        std::ofstream(root / rel) << text;
    }
    // Needs `Install` first, as `data` is null until then. The scene is built by path, so t.json
    // need not be in the project's list, and a second call overwrites it. Success shows as an
    // empty list, since the return value is dropped.
    std::vector<LoadError> Build(const std::string& sceneText) {
        Write("scenes/t.json", sceneText);
        std::vector<LoadError> errors;
        data->BuildSceneFile("scenes/t.json", errors);
        return errors;
    }
    void Install() {
        data = InstallLevelData(rt, root.string());
        ASSERT_NE(data, nullptr);
    }

    fs::path root;
    Runtime rt;
    LevelData* data = nullptr;
    // Part of the fixture, so it is in place before `Install` and sees the errors that one logs.
    LogCapture log;
};

TEST_F(LevelDataTest, ProjectFileSetsLayersMatrixSortingAndTags) {
    Install();
    auto& p = rt.project();
    EXPECT_EQ(p.scenes.size(), 3u);
    EXPECT_EQ(p.LayerIndex("Projectile White"), 8);
    EXPECT_EQ(p.LayerIndex("Nope"), -1);
    EXPECT_FALSE(p.LayersCollide(8, 9));
    EXPECT_TRUE(p.LayersCollide(8, 8));
    // The place in the list, not the id of 7 from the file.
    EXPECT_EQ(p.SortingLayerIndex("Light"), 1);
    EXPECT_NE(std::find(p.tags.begin(), p.tags.end(), "Player"), p.tags.end());
}

TEST_F(LevelDataTest, SceneRoundTripResolvesReferencesAndPlacement) {
    Install();
    // The references point forward to b, down to the child c and back to a itself, so they can be
    // resolved only once the objects exist.
    auto errors = Build(R"({"objects": [
      {"id": "a", "name": "Alpha", "position": [1, 2], "rotation": 90, "scale": 2, "tag": "Player",
       "layer": "Shadow Caster",
       "components": [{"type": "Probe", "speed": 3.5, "count": 4, "label": "hi", "tint": "#FF000080",
                       "mask": ["Projectile White"], "target": "b", "anchor": "c", "listeners": ["a", "b"]}],
       "children": [{"id": "c", "position": [1, 0]}]},
      {"id": "b", "active": false, "components": [{"type": "Probe", "enabled": false}]}
    ]})");
    ASSERT_TRUE(errors.empty()) << errors[0].ToString();
    GameObject* a = rt.Find("Alpha");
    ASSERT_NE(a, nullptr);
    auto* p = a->GetComponent<Probe>();
    EXPECT_FLOAT_EQ(p->speed, 3.5f);
    EXPECT_EQ(p->count, 4);
    EXPECT_EQ(p->label, "hi");
    EXPECT_NEAR(p->tint.a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(p->mask.value, 1u << 8);
    ASSERT_TRUE(p->target);
    EXPECT_EQ(p->target->name(), "b");
    EXPECT_FALSE(p->target->activeSelf());
    EXPECT_FALSE(p->target->GetComponent<Probe>()->enabled());
    ASSERT_TRUE(p->anchor);
    EXPECT_EQ(p->anchor->parent(), a->transform());
    // The local (1, 0) is doubled to (2, 0), turned to (0, 2) and moved by (1, 2), which gives (1,
    // 4).
    EXPECT_NEAR(p->anchor->position().y, 4, 1e-5);  // scaled by 2, turned by 90
    EXPECT_EQ(p->listeners.size(), 2u);
    EXPECT_EQ(a->layer(), 9);
    EXPECT_EQ(a->tag(), "Player");
}

struct ErrorCase {
    const char* label;
    const char* scene;
    // Matched as a substring: "" fits any error, and "/parent" leaves open which object of the
    // cycle is named.
    const char* path;
    const char* text;
};

TEST_F(LevelDataTest, EachErrorNamesFileAndPath) {
    Install();
    const ErrorCase cases[] = {
        {"unknown component", R"({"objects": [{"components": [{"type": "Nope"}]}]})", "/objects/0/components/0/type", "unknown component 'Nope'"},
        {"unknown setting", R"({"objects": [{"components": [{"type": "Probe", "sped": 1}]}]})", "/objects/0/components/0/sped", "unknown setting 'sped'"},
        {"wrong type", R"({"objects": [{"components": [{"type": "Probe", "speed": "fast"}]}]})", "/objects/0/components/0/speed", "expected a number"},
        {"dangling reference", R"({"objects": [{"components": [{"type": "Probe", "target": "ghost"}]}]})", "/objects/0/components/0/target", "no object with id 'ghost'"},
        {"wrongly typed reference", R"({"objects": [{"id": "x"}, {"components": [{"type": "Holder", "needed": "x"}]}]})", "/objects/1/components/0/needed", "has no component"},
        {"parent cycle", R"({"objects": [{"id": "p", "parent": "q"}, {"id": "q", "parent": "p"}]})", "/parent", "parent cycle"},
        {"duplicate id", R"({"objects": [{"id": "d"}, {"id": "d"}]})", "/objects/1/id", "duplicate id 'd'"},
        {"unknown layer", R"({"objects": [{"layer": "Lava"}]})", "/objects/0/layer", "unknown layer"},
        {"unknown key", R"({"objects": [{"positon": [0, 0]}]})", "/objects/0/positon", "unknown key"},
        {"broken json", R"({"objects": [ {"id": "a",, } ]})", "", "line 1, column"},
    };
    for (const auto& c : cases) {
        auto errors = Build(c.scene);
        ASSERT_FALSE(errors.empty()) << c.label;
        bool found = false;
        for (auto& e : errors)
            if (e.path.find(c.path) != std::string::npos && e.message.find(c.text) != std::string::npos &&
                e.file.find("t.json") != std::string::npos)
                found = true;
        EXPECT_TRUE(found) << c.label << ": got " << errors[0].ToString();
        EXPECT_TRUE(rt.objects().empty()) << c.label << ": a failed scene left objects behind";
    }
}

TEST_F(LevelDataTest, TemplateInstancesShareTheFileAndTakeOverrides) {
    // The root's target is the id "page" as seen inside the template. Two instances will hold two
    // such objects, so each needs its own lookup.
    Write("templates/menu.json", R"({"id": "menu", "components": [{"type": "Probe", "label": "menu", "target": "page"}],
      "children": [{"id": "page", "name": "Page", "components": [{"type": "Probe", "speed": 1}]}]})");
    Install();
    auto errors = Build(R"({"objects": [
      {"id": "m1", "template": "menu", "position": [5, 0]},
      {"id": "m2", "template": "menu", "name": "Second", "overrides": {"page": {"active": false, "Probe": {"speed": 9}}}},
      {"id": "user", "components": [{"type": "Probe", "target": "m2/page"}]}
    ]})");
    ASSERT_TRUE(errors.empty()) << errors[0].ToString();
    // The instance id m1 is for references; without a "name" the object keeps the name from the
    // template.
    GameObject* m1 = rt.Find("menu");
    GameObject* m2 = rt.Find("Second");
    ASSERT_TRUE(m1 && m2);
    EXPECT_NEAR(m1->transform()->position().x, 5, 1e-6);
    // References inside an instance stay inside it.
    auto* p1 = m1->GetComponent<Probe>();
    auto* p2 = m2->GetComponent<Probe>();
    EXPECT_EQ(p1->target->transform()->parent(), m1->transform());
    EXPECT_EQ(p2->target->transform()->parent(), m2->transform());
    EXPECT_FLOAT_EQ(p1->target->GetComponent<Probe>()->speed, 1);
    EXPECT_FLOAT_EQ(p2->target->GetComponent<Probe>()->speed, 9);
    EXPECT_FALSE(p2->target->activeSelf());
    // From outside, an object in an instance is addressed as instance id, slash, inner id:
    // "m2/page".
    EXPECT_EQ(rt.Find("user")->GetComponent<Probe>()->target.get(), p2->target.get());

    auto bad = Build(R"({"objects": [{"template": "menu", "overrides": {"nothing": {"active": false}}}]})");
    ASSERT_FALSE(bad.empty());
    EXPECT_NE(bad[0].message.find("no object with id 'nothing'"), std::string::npos);
}

TEST_F(LevelDataTest, TemplateReferenceGivesAnOriginalOutsideTheSceneToCopy) {
    Write("templates/spark.json", R"({"id": "spark", "components": [{"type": "Probe", "label": "spark"}]})");
    Install();
    auto errors = Build(R"({"objects": [{"id": "s", "components": [{"type": "Probe", "spawn": {"template": "spark"}}]}]})");
    ASSERT_TRUE(errors.empty()) << errors[0].ToString();
    GameObject* original = rt.Find("s")->GetComponent<Probe>()->spawn.get();
    ASSERT_NE(original, nullptr);
    EXPECT_TRUE(original->isPrototype());
    EXPECT_EQ(rt.Find("spark"), nullptr);  // the original is not part of the scene
    // Drops what building the scene logged, so the journal shows the copy alone.
    journal.clear();
    GameObject* copy = rt.Instantiate(original, {1, 1, 0}, Quat{});
    EXPECT_EQ(copy->GetComponent<Probe>()->label, "spark");
    // No first-frame entry, because no frame has run since the copy was made.
    EXPECT_EQ(journal, std::vector<std::string>{"spark.create"});
    EXPECT_NE(data->InstantiateTemplate("spark", {}, Quat{}), nullptr);
    EXPECT_EQ(data->InstantiateTemplate("missing", {}, Quat{}), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no template named 'missing'"));
}

class SceneSwapTest : public LevelDataTest {
protected:
    void SetUp() override {
        LevelDataTest::SetUp();
        Write("scenes/start.json", R"({"objects": [{"id": "keeper", "components": [{"type": "Probe", "label": "kept"}]},
                                                  {"id": "plain", "components": [{"type": "Probe"}]}]})");
        Write("scenes/one.json", R"({"objects": [{"id": "x", "components": [{"type": "Probe"}]},
                                                {"id": "y", "components": [{"type": "Probe"}]}]})");
        Write("scenes/broken.json", R"({"objects": [{"components": [{"type": "Nope"}]}]})");
        Install();
        rt.scenes().Load(0);
        // Lets the start scene run its first frame before the journal is cleared, so later entries
        // belong to the swap.
        rt.Frame(1 / 60.0f);
        journal.clear();
    }
};

TEST_F(SceneSwapTest, LoadCompletesAtFrameEndKeepsSurvivorsAndNotifiesBeforeFirstFrames) {
    rt.KeepAcrossLoads(rt.Find("keeper"));
    auto op = rt.scenes().LoadAsync(1);
    EXPECT_FALSE(op->isDone);
    rt.Frame(1 / 60.0f);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(rt.scenes().activeIndex(), 1);
    EXPECT_EQ(rt.scenes().activeName(), "One");
    ASSERT_NE(rt.Find("keeper"), nullptr);
    EXPECT_EQ(rt.Find("keeper")->GetComponent<Probe>()->label, "kept");
    EXPECT_EQ(rt.Find("plain"), nullptr);
    rt.Frame(1 / 60.0f);
    // The survivor is told of the load before the new objects and has no create or first entry, as
    // it went through those in set-up. For x and y, creation, load notice and first frame come in
    // that order, each step for both objects before the next.
    std::vector<std::string> want = {"x.create", "y.create", "keeper.loaded", "x.loaded", "y.loaded", "x.first", "y.first"};
    EXPECT_EQ(journal, want);
}

TEST_F(SceneSwapTest, BrokenSceneOrBadIndexLeavesThePreviousSceneUp) {
    // Index 2 is listed but its file is broken, so the failure is checked once the frame has
    // ended. Index 7, tried below, is past the list of three and fails at once, with no frame
    // between.
    auto op = rt.scenes().LoadAsync(2);
    rt.Frame(1 / 60.0f);
    EXPECT_TRUE(op->isDone);
    EXPECT_TRUE(op->failed);
    EXPECT_EQ(rt.scenes().activeIndex(), 0);
    EXPECT_NE(rt.Find("plain"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "broken.json"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "unknown component 'Nope'"));

    auto bad = rt.scenes().LoadAsync(7);
    EXPECT_TRUE(bad->isDone && bad->failed);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Scene index 7 is outside the scene list"));
    rt.Frame(1 / 60.0f);
    EXPECT_NE(rt.Find("plain"), nullptr);
}

TEST_F(LevelDataTest, ValidateReportsEveryProblemOfEveryFile) {
    Write("scenes/start.json", R"({"objects": [{"components": [{"type": "Probe", "speed": "x"}]}]})");
    Write("scenes/one.json", R"({"objects": [{"components": [{"type": "Nope"}]}]})");
    // No scene uses this template, so its error shows that validation goes through the templates
    // folder as well.
    Write("templates/t.json", R"({"id": "t", "components": [{"type": "Probe", "target": "ghost"}]})");
    auto errors = ValidateProject(root.string());
    std::string all;
    for (auto& e : errors) all += e.ToString() + "\n";
    EXPECT_NE(all.find("start.json: /objects/0/components/0/speed"), std::string::npos) << all;
    EXPECT_NE(all.find("one.json: /objects/0/components/0/type"), std::string::npos) << all;
    EXPECT_NE(all.find("broken.json"), std::string::npos) << all;  // listed but missing
    // start.json also ends in "t.json", but its pointer begins with /objects, so this text fits
    // the template's error alone.
    EXPECT_NE(all.find("t.json: /components/0/target"), std::string::npos) << all;
}

TEST_F(LevelDataTest, BrokenProjectFileIsReportedAndNothingInstalled) {
    // Two faults in different sections, a scene without a path and a number among the layers; both
    // must be logged, so reading goes on after the first.
    Write("project.json", R"({"scenes": [{"name": "x"}], "layers": ["Default", 5]})");
    EXPECT_EQ(InstallLevelData(rt, root.string()), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "/scenes/0"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "/layers/1"));
}

}  // namespace
