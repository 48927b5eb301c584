// The one walk of an object list against what the loader really builds from it: the same
// objects in the same order, with the same names, activity and places, templates nested in
// templates and every kind of override included; and an instance's expansion count against
// the objects one instance makes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/data/level_data.h"
#include "platform/data/object_walk.h"
#include "platform/scene/log.h"
#include "platform/scene/transform.h"
#include "platform/setup/platform_setup.h"
#include "support/temp_project.h"

namespace glint {
namespace {

using nlohmann::json;

struct Template {
    const char* name;
    const char* json;
};

struct Case {
    const char* name;
    std::vector<Template> templates;
    const char* objects;  // the scene's "objects" list
};

const char* kCrate = R"({"id": "crate", "name": "Crate", "components": [{"type": "Rigidbody2D"}],
  "children": [{"id": "lid", "active": false}, {"id": "side", "children": [{"id": "bolt"}, {"name": "Unnamed"}]}]})";
const char* kPair = R"({"id": "pair", "children": [
  {"id": "left", "template": "crate", "name": "Left", "overrides": {"lid": {"active": true, "name": "Open"}, "side": {"active": false}}},
  {"id": "right", "template": "crate", "position": [2, 0]},
  {"id": "tag"}]})";

std::vector<Case> Cases() {
    return {
        {"PlainObjects", {}, R"([{"id": "a", "children": [{"id": "b", "active": false, "children": [{"name": "c"}]}]}, {}])"},
        {"InstancesAndTheirPlacement", {{"crate", kCrate}},
         R"([{"id": "x", "template": "crate"}, {"id": "y", "template": "crate", "name": "Y", "active": false},
             {"id": "holder", "children": [{"id": "z", "template": "crate", "position": [1, 1]}]}])"},
        {"OverridesRenameAndSwitch", {{"crate", kCrate}},
         R"([{"id": "x", "template": "crate", "overrides": {"crate": {"name": "Root", "active": false}, "lid": {"active": true},
                                                         "bolt": {"name": "Pin", "active": false}}}])"},
        // The scene's override of a template placed inside the template reaches that instance.
        {"TemplatesInsideTemplates", {{"crate", kCrate}, {"pair", kPair}},
         R"([{"id": "p", "template": "pair", "overrides": {"left": {"active": false, "name": "Gone"}, "tag": {"name": "Label"}}},
             {"id": "q", "template": "pair", "overrides": {"right": {"position": [5, 5]}}}])"},
        {"ARootThatIsAnInstance", {{"crate", kCrate}, {"alias", R"({"id": "alias", "template": "crate", "name": "Alias"})"}},
         R"([{"id": "a", "template": "alias"}, {"id": "b", "template": "alias", "name": "B", "overrides": {"alias": {"active": false}}}])"},
        {"ParentIds", {{"crate", kCrate}},
         R"([{"id": "late", "parent": "box"}, {"id": "box", "template": "crate", "active": false}, {"id": "in", "parent": "box/side"}])"},
    };
}

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class ObjectWalk : public ::testing::TestWithParam<Case> {};

TEST_P(ObjectWalk, MeetsEveryObjectTheLoaderBuilds) {
    const Case& c = GetParam();
    test::TempProject project;
    project.WriteScenes({R"({"objects": []})", std::string(R"({"objects": )") + c.objects + "}"});
    for (auto& t : c.templates) project.WriteTemplate(t.name, t.json);
    Runtime rt;
    LogCapture log;
    Platform p = InstallPlatform(rt, PlatformOptions{project.root(), RenderOptions::Headless()});
    ASSERT_NE(p.data, nullptr);
    std::vector<LoadError> errors;
    ASSERT_TRUE(p.data->BuildSceneFile("scenes/1.json", errors)) << (errors.empty() ? "" : errors[0].ToString());
    const std::vector<GameObject*>& built = rt.objects();

    std::vector<data::WalkedObject> walked;
    json list = json::parse(c.objects);
    data::WalkObjects(
        list, [&](const std::string& name) { return p.data->TemplateJson(name, errors); },
        [&](const data::WalkedObject& w) {
            walked.push_back(w);
            return true;
        });
    ASSERT_EQ(walked.size(), built.size());
    bool anyMoved = false;  // a "parent" id moves an object: activity by place no longer tells
    for (auto& w : walked) {
        anyMoved = anyMoved || w.entry->contains("parent");
        for (auto& layer : w.instances) anyMoved = anyMoved || layer.entry->contains("parent");
    }
    for (size_t i = 0; i < walked.size(); ++i) {
        const data::WalkedObject& w = walked[i];
        GameObject* go = built[i];
        SCOPED_TRACE("object " + std::to_string(i) + " '" + go->name() + "'");
        EXPECT_EQ(w.Name(), go->name());
        const json* active = w.Key("active");
        EXPECT_EQ(!active || active->get<bool>(), go->activeSelf());
        json effective = w.Effective();
        EXPECT_EQ(effective.value("active", true), go->activeSelf());
        EXPECT_EQ(effective.value("name", w.localId.empty() ? "Object" : w.localId), go->name());
        // Placed where the walk says, unless a "parent" id moves it.
        bool moved = effective.contains("parent");
        for (auto& layer : w.instances) moved = moved || layer.entry->contains("parent");
        if (moved) continue;
        Transform* parent = go->transform()->parent();
        if (w.parent < 0) EXPECT_EQ(parent, nullptr);
        else EXPECT_EQ(parent, built[static_cast<size_t>(w.parent)]->transform());
        if (!anyMoved) {
            EXPECT_EQ(w.activeInPlace, go->activeInHierarchy());
        }
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, ObjectWalk, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The count the loader checks before building an instance is the objects one instance makes.
TEST(ObjectWalkCount, AnInstanceExpandsToTheObjectsItBuilds) {
    test::TempProject project;
    project.WriteScenes({R"({"objects": []})"});
    project.WriteTemplate("crate", kCrate);
    project.WriteTemplate("pair", kPair);
    project.WriteTemplate("loop", R"({"id": "loop", "children": [{"template": "loop"}, {"id": "x"}]})");
    Runtime rt;
    LogCapture log;
    Platform p = InstallPlatform(rt, PlatformOptions{project.root(), RenderOptions::Headless()});
    ASSERT_NE(p.data, nullptr);
    for (const char* name : {"crate", "pair"}) {
        size_t before = rt.objects().size();
        std::vector<LoadError> errors;
        ASSERT_TRUE(p.data->BuildSceneJson(json{{"objects", {{{"template", name}}}}}, "scene", errors)) << name;
        EXPECT_EQ(p.data->ExpandedObjectCount(name), rt.objects().size() - before) << name;
    }
    EXPECT_EQ(p.data->ExpandedObjectCount("crate"), 5u);
    EXPECT_EQ(p.data->ExpandedObjectCount("pair"), 12u);
    EXPECT_EQ(p.data->ExpandedObjectCount("loop"), 2u);  // the loader refuses the inner copy of itself
    EXPECT_EQ(p.data->ExpandedObjectCount("missing"), 0u);
}

// A template's override of a template it places, written with a component, has nowhere to go:
// it is reported where it is written (it used to be dropped without a word).
TEST(ObjectWalkLoader, AComponentOverrideOfANestedInstanceIsReported) {
    test::TempProject project;
    project.WriteScenes({R"({"objects": []})", R"({"objects": [{"id": "p", "template": "pair", "overrides": {"left": {"Rigidbody2D": {"mass": 2}}}}]})"});
    project.WriteTemplate("crate", kCrate);
    project.WriteTemplate("pair", kPair);
    Runtime rt;
    LogCapture log;
    Platform p = InstallPlatform(rt, PlatformOptions{project.root(), RenderOptions::Headless()});
    ASSERT_NE(p.data, nullptr);
    for (bool forms : {true, false}) {
        p.data->SetTemplateForms(forms);
        std::vector<LoadError> errors;
        EXPECT_FALSE(p.data->BuildSceneFile("scenes/1.json", errors));
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].path, "/objects/0/overrides/left/Rigidbody2D");
        EXPECT_NE(errors[0].message.find("places a template"), std::string::npos) << errors[0].message;
    }
}

}  // namespace
}  // namespace glint
