// Template instances built from the compact forms against the same instances read from each
// template's JSON: the same objects, names, placement, components, settings and references,
// and the same errors in the same order, for valid data and for every way an instance's
// overrides or a template can be wrong. Each scene is built twice in one runtime, so the second
// build reuses the forms the first one made (an instance's overrides must not stick to them).
#include <gtest/gtest.h>

#include "platform/data/level_data.h"
#include "platform/scene/log.h"
#include "platform/scene/registry.h"
#include "platform/scene/setting_codec.h"
#include "platform/setup/platform_setup.h"
#include "support/state_dump.h"
#include "support/temp_project.h"

namespace glint {
namespace {

// Runs a table of small projects through two separate runtimes, one with template forms switched
// on and one with them off, and compares what comes out as text. Each case supplies template files
// and a scene's object list; the test writes them to a temporary project, and Build turns each run
// into its error lines plus a dump of the runtime's state. The form run is also checked against
// the case's own expectation, so agreement on a wrong answer is not enough. Pointing gives the
// templates object references and a list to carry, and must be registered before a scene that
// names it is built.
class Pointing : public Component {
public:
    // The cases write this one as an id, such as "body" within a template or "a/body" from outside
    // an instance. The other reference, spawn, is given null or a nested {"template": "block"}.
    Ref<GameObject> target;
    Ref<GameObject> spawn;
    std::vector<int> counts;
};

void Register() {
    RegisterPlatformModules();
    auto& r = ComponentRegistry::Global();
    // The registry is global and outlives a single test, while this runs before each case, so the
    // type is added only the first time.
    if (!r.Has<Pointing>())
        r.Add<Pointing>("Pointing")
            .setting("target", &Pointing::target)
            .setting("spawn", &Pointing::spawn)
            .setting("counts", &Pointing::counts);
}

struct Template {
    const char* name;
    const char* json;
};

struct Case {
    const char* name;
    std::vector<Template> templates;
    // Pasted unchanged into the scene's JSON, so it must be a complete array, brackets included.
    std::string objects;    // the scene's "objects" list
    // Searched for in the joined error text of both passes. It must not be null, because the test
    // reads its first character to choose between the two outcomes.
    const char* errorPart;  // "" when the scene builds; else part of the first error
};

// The body holds two SpriteRenderers, so an override keyed by that type name has two candidates.
// The last child has no id, yet the object below it is still reached as "deep", or as "right/deep"
// through a nested instance: ids are scoped by instance, not by parent.
const char* kBlock = R"({"id": "root", "name": "Block", "components": [{"type": "Rigidbody2D", "bodyType": "Static"}],
  "children": [
    {"id": "body", "position": [1, 2], "rotation": 30, "scale": [2, 1],
     "components": [{"type": "BoxCollider2D", "size": [1, 0.5]}, {"type": "SpriteRenderer", "sprite": "box", "size": [1, 0.5], "color": [1, 0, 0, 1]},
                    {"type": "SpriteRenderer", "sprite": "glow", "sortingOrder": 2, "enabled": false}]},
    {"id": "aim", "components": [{"type": "Pointing", "target": "body", "counts": [1, 2, 3]}]},
    {"components": [{"type": "SpriteRenderer"}], "children": [{"id": "deep", "tag": "Player", "layer": 0, "active": false}]}
  ]})";

// `leaf` inside `depth` objects, each the only child of the one before.
std::string Nested(int depth, const std::string& leaf) {
    // With depth 2 and leaf X this gives {"children": [{"children": [X]}]}. In InstanceTooDeep, 47
    // wrappers put the block's root at level 48, so it is the template's own children, at level
    // 49, that pass the limit.
    std::string s;
    for (int i = 0; i < depth; ++i) s += R"({"children": [)";
    s += leaf;
    for (int i = 0; i < depth; ++i) s += "]}";
    return s;
}

// Some expectations rest on how values combine. OverrideChangesType expects a complaint about
// 'color', which the override never mentions: it comes from the template's SpriteRenderer and is
// then checked against the new type. DuplicateIdAcrossScopes collides because a plain id "a/body"
// equals the scoped name of body inside instance a. A parent key is an error on a template's child
// but not on its root.
std::vector<Case> Cases() {
    return {
        {"PlainInstances", {{"block", kBlock}},
         R"([{"id": "a", "template": "block"}, {"id": "b", "template": "block", "position": [3, 4], "name": "B", "active": false},
             {"id": "ref", "components": [{"type": "Pointing", "target": "a/body"}]}])", ""},
        {"OverridesOnOneInstanceOnly", {{"block", kBlock}},
         R"([{"id": "a", "template": "block", "overrides": {
               "body": {"position": [5, 5], "name": "Renamed", "layer": 0, "tag": "Player", "active": false,
                        "SpriteRenderer": {"color": [0, 1, 0, 1], "flipX": true, "enabled": false, "size": [3, 3]},
                        "BoxCollider2D": {"density": 2, "isTrigger": true}},
               "aim": {"Pointing": {"target": "deep", "spawn": null}},
               "root": {"Rigidbody2D": {"mass": 3, "bodyType": "Dynamic"}, "scale": 2}}},
             {"id": "b", "template": "block"}])", ""},
        {"OverrideEnabledNotBool", {{"block", kBlock}},
         R"([{"template": "block", "overrides": {"body": {"SpriteRenderer": {"enabled": 3}}}}])", "expected true or false"},
        {"OverrideUnknownSetting", {{"block", kBlock}},
         R"([{"template": "block", "overrides": {"body": {"SpriteRenderer": {"nope": 1, "alpha": 2}}}}])", "unknown setting"},
        {"OverrideBadValues", {{"block", kBlock}},
         R"([{"template": "block", "overrides": {"body": {"SpriteRenderer": {"size": "big"}, "BoxCollider2D": {"size": [0, 1]},
                                                        "position": "x", "rotation": [1e39, 0, 0], "scale": [0, 1e9],
                                                        "tag": "Nope", "layer": "Nope", "active": 1, "name": 5}}}])", "expected"},
        // A value the component cannot run with is reported where the override writes it.
        {"OverrideValueTheComponentRefuses", {{"block", kBlock}},
         R"([{"id": "a", "template": "block", "overrides": {"body": {"BoxCollider2D": {"size": [-1, 1]}}}}])",
         "scenes/1.json: /objects/0/overrides/body/BoxCollider2D/size:"},
        {"OverrideChangesType", {{"block", kBlock}},
         R"([{"template": "block", "overrides": {"body": {"SpriteRenderer": {"type": "CircleCollider2D", "radius": 1}}}}])",
         "unknown setting 'color' of CircleCollider2D"},
        {"OverrideComponentNotObject", {{"block", kBlock}},
         R"([{"template": "block", "overrides": {"body": {"SpriteRenderer": 3, "Nope": {}, "Camera": {"depth": 1}}}}])", "must be {setting: value}"},
        {"OverrideNamesUnknownObject", {{"block", kBlock}},
         R"([{"template": "block", "overrides": {"nobody": {"active": false}, "body": 4}}])", "has no object with id"},
        {"OverridesNotAnObject", {{"block", kBlock}}, R"([{"template": "block", "overrides": [1]}])", "expected {\"<object id>\""},
        {"DuplicateIdAcrossScopes", {{"block", kBlock}},
         R"([{"id": "a/body"}, {"id": "a", "template": "block"}, {"id": "a"}])", "duplicate id 'a/body'"},
        {"TemplateWithParentKey", {{"p", R"({"id": "p", "children": [{"id": "c"}, {"id": "d", "parent": "c"}]})"}},
         R"([{"template": "p"}])", "takes its parent from its place"},
        {"TemplateRootWithParentKey", {{"p", R"({"id": "p", "parent": "holder"})"}},
         R"([{"id": "holder"}, {"template": "p"}])", ""},
        {"TemplateBadSettingValue", {{"t", R"({"id": "t", "components": [{"type": "Rigidbody2D", "mass": "x"}, {"type": "Pointing", "target": "missing"}]})"}},
         R"([{"template": "t"}, {"template": "t", "id": "u"}])", "expected a number"},
        {"TemplateUnknownComponent", {{"t", R"({"id": "t", "components": [{"type": "Nope"}, {"type": "Transform"}, 5]})"}},
         R"([{"template": "t"}])", "unknown component"},
        {"NestedInstancesAndOverrides",
         {{"block", kBlock},
          {"pair", R"({"id": "pair", "children": [{"id": "left", "template": "block", "overrides": {"body": {"SpriteRenderer": {"flipY": true}}}},
                                                    {"id": "right", "template": "block", "position": [2, 0]},
                                                    {"id": "link", "components": [{"type": "Pointing", "target": "left/aim", "spawn": {"template": "block"}}]}]})"}},
         R"([{"id": "p", "template": "pair", "overrides": {"left": {"active": false}, "link": {"Pointing": {"target": "right/deep"}}}},
             {"id": "q", "template": "pair"}, {"id": "r", "components": [{"type": "Pointing", "target": "p/right/body"}]}])", ""},
        {"InstanceTooDeep", {{"block", kBlock}}, "[" + Nested(47, R"({"template": "block"})") + "]", "nest deeper than 48"},
        {"TemplateContainsItself", {{"loop", R"({"id": "loop", "children": [{"template": "loop"}]})"}}, R"([{"template": "loop"}])",
         "contains itself"},
    };
}

// GoogleTest finds this overload by argument type and prints the case's name in failure messages
// instead of the struct's raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

struct Result {
    std::string errors, state;
};

Result Build(const std::string& root, bool forms) {
    Runtime rt;
    LogCapture log;
    Platform p = InstallPlatform(rt, PlatformOptions{root, RenderOptions::Headless()});
    EXPECT_NE(p.data, nullptr);
    Result r;
    // EXPECT_NE records the failure but does not stop, so this return keeps the null pointer from
    // being used below.
    if (!p.data) return r;
    // Set before the first pass, so that both passes take the same path.
    p.data->SetTemplateForms(forms);
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<LoadError> errors;
        bool ok = p.data->BuildSceneFile("scenes/1.json", errors);
        for (auto& e : errors) r.errors += e.ToString() + "\n";
        // Closes each pass with its outcome, so an error reported by a build that still succeeds
        // also shows up as a difference.
        r.errors += ok ? "built\n" : "rejected\n";
    }
    // Taken once, after the second pass, and also when the builds were rejected, so what a failed
    // build leaves behind is compared too.
    r.state = test::DescribeState(rt);
    return r;
}

class TemplateForms : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override { Register(); }
};

TEST_P(TemplateForms, BuildWhatTheTemplateJsonBuilds) {
    const Case& c = GetParam();
    test::TempProject project;
    // The case goes in the second scene, which Build loads as scenes/1.json. Player is declared
    // because the block and some overrides use that tag.
    project.WriteScenes({R"({"objects": []})", R"({"objects": )" + c.objects + "}"}, R"("tags": ["Player"])");
    for (auto& t : c.templates) project.WriteTemplate(t.name, t.json);
    Result forms = Build(project.root(), true);
    Result json = Build(project.root(), false);
    // Only the form run is searched here; the equality checks below extend the result to the JSON
    // run.
    if (*c.errorPart) {
        EXPECT_NE(forms.errors.find(c.errorPart), std::string::npos) << forms.errors;
        EXPECT_NE(forms.errors.find("rejected"), std::string::npos) << forms.errors;
    } else {
        EXPECT_EQ(forms.errors, "built\nbuilt\n");
        EXPECT_FALSE(forms.state.empty());
    }
    EXPECT_EQ(forms.errors, json.errors);
    // Comparing inside EXPECT_TRUE lets the message show both multi-line dumps in full under their
    // own headings.
    EXPECT_TRUE(forms.state == json.state) << "forms:\n" << forms.state << "\nfrom JSON:\n" << json.state;
}

// Case names become test names, so they must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, TemplateForms, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace glint
