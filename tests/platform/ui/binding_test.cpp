// Bindings read from level data and invoked through the registry; bad ones are reported.
#include "ui_fixture.h"

#include <nlohmann/json.hpp>

#include "platform/scene/log.h"

using namespace glint;
using namespace glint::test;

namespace {

// Resolves object ids by name among the runtime's objects.
class NameReader : public SettingReader {
public:
    // Keeps a reference, so the runtime must outlive the reader.
    explicit NameReader(Runtime& rt) : rt_(rt) {}
    GameObject* ResolveObject(const nlohmann::json& v, std::string& error) override {
        if (v.is_string())
            if (GameObject* go = rt_.Find(v.get<std::string>())) return go;
        // Reached both for a value that is not a string and for a name nobody has. The "target: "
        // in front of this text, which the table of bad bindings expects, has to be added by the
        // codec.
        error = "no object " + v.dump();
        return nullptr;
    }
    // The bindings here name objects, components and methods but no assets, so a request for one
    // is answered as a failure.
    std::shared_ptr<void> ResolveAsset(std::type_index, const std::string&, std::string& error) override {
        error = "no assets here";
        return nullptr;
    }
    int LayerIndex(const std::string&) const override { return -1; }

private:
    Runtime& rt_;
};

using BindingTest = UiFixture;

TEST_F(BindingTest, ReadsFixedAndDynamicArguments) {
    NameReader reader(rt);
    Binding fixed, dynamic;
    std::string err;
    ASSERT_TRUE(SettingCodec<Binding>::Read(fixed, nlohmann::json::parse(
        R"({"target": "Probe", "component": "UiProbe", "method": "SwitchStateTo", "arg": 2})"), reader, err)) << err;
    ASSERT_TRUE(SettingCodec<Binding>::Read(dynamic, nlohmann::json::parse(
        R"({"target": "Probe", "component": "UiProbe", "method": "OnToggle", "dynamic": true})"), reader, err)) << err;
    fixed.Invoke(true, nullptr);  // a fixed argument ignores the event's value
    dynamic.Invoke(true, nullptr);
    // Both bindings were invoked with true: the fixed one passed on its own 2, the dynamic one
    // passed on the event's value.
    EXPECT_EQ(probe->states, std::vector<int>({2}));
    EXPECT_EQ(probe->toggles, std::vector<bool>({true}));
}

// The json must be well formed, since parse throws on a syntax error before the codec is reached;
// error is a fragment that the message has to contain.
struct BadBinding {
    const char* json;
    const char* error;
};

// The rows are meant to fail for one reason at a time. The one with both "arg" and "dynamic" gives
// OnToggle a valid bool, so what is left to reject is the combination. SwitchStateTo appears with
// a wrong argument and with none, and both must say that an int is expected.
const BadBinding kBadBindings[] = {
    {R"("Probe")", "expected an object"},
    {R"({"component": "UiProbe", "method": "Go"})", "missing 'target'"},
    {R"({"target": "Nobody", "component": "UiProbe", "method": "Go"})", "target: no object"},
    {R"({"target": "Probe", "component": "NoSuchThing", "method": "Go"})", "unknown component type 'NoSuchThing'"},
    {R"({"target": "Probe", "component": "UiProbe", "method": "Fly"})", "no bindable operation 'Fly'"},
    {R"({"target": "Probe", "component": "UiProbe", "method": "SwitchStateTo", "arg": "two"})", "expects int"},
    {R"({"target": "Probe", "component": "UiProbe", "method": "SwitchStateTo"})", "expects int"},
    {R"({"target": "Probe", "component": "UiProbe", "method": "Go", "arg": 1})", "takes no argument"},
    {R"({"target": "Probe", "component": "UiProbe", "method": "OnToggle", "arg": true, "dynamic": true})", "not both"},
    {R"({"target": "Probe", "component": "UiProbe", "method": "Go", "extra": 1})", "unknown field 'extra'"},
};

class BadBindings : public UiFixture, public ::testing::WithParamInterface<BadBinding> {};

TEST_P(BadBindings, AreRejectedWithAReason) {
    NameReader reader(rt);
    Binding b;
    std::string err;
    EXPECT_FALSE(SettingCodec<Binding>::Read(b, nlohmann::json::parse(GetParam().json), reader, err));
    EXPECT_NE(err.find(GetParam().error), std::string::npos) << err;
}

// Test names may hold just letters, digits and underscores, so the cases are numbered instead of
// named after their JSON.
INSTANTIATE_TEST_SUITE_P(Ui, BadBindings, ::testing::ValuesIn(kBadBindings),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// The two failing bindings come first on purpose: the working one behind them is reached only if a
// failure does not stop the list.
TEST_F(BindingTest, FailingBindingIsLoggedWithItsControlAndTheOthersStillRun) {
    GameObject* doomed = rt.CreateObject("Doomed");
    Button* play = MakeButton("Play", {100, 100, 200, 100});
    play->onClick.push_back(Binding::To(doomed, "UiProbe", "Go"));                     // no UiProbe there
    play->onClick.push_back(Binding::To(probe->gameObject(), "UiProbe", "OnToggle"));  // needs a bool
    play->onClick.push_back(Binding::To(probe->gameObject(), "UiProbe", "Go"));
    LogCapture log;
    // The point lies inside the button, which starts at (100, 100) and is 200 by 100 in size.
    script->Tap(1, {150, 150});
    rt.RunFrames(3);
    EXPECT_EQ(probe->goes, 1);
    ASSERT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "'Doomed' has no UiProbe"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "expects bool"));
    // The context has to name the button, because the messages checked above identify the target
    // or the argument but not the control that was clicked.
    for (auto& line : log.lines()) EXPECT_NE(line.context.find("Play"), std::string::npos) << line.context;
}

TEST_F(BindingTest, TargetDestroyedBeforeTheClickIsReported) {
    GameObject* gone = rt.CreateObject("Gone");
    gone->AddComponent<UiProbe>();
    // Made while the object is alive, so the binding holds a target that later disappears, unlike
    // one that was missing from the start.
    Binding b = Binding::To(gone, "UiProbe", "Go");
    rt.Destroy(gone);
    // Running a frame lets a destruction that is put off until then finish before the click.
    rt.RunFrames(1);
    LogCapture log;
    Button* play = MakeButton("Play", {100, 100, 200, 100});
    play->onClick.push_back(b);
    // Pressed directly and not through scripted input, so the log can be checked at once without
    // running frames.
    play->Press();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "target object is missing"));
}

}  // namespace
