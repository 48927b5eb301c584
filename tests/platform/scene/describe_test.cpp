// A component described beside its class registers under its own name with what it lists.
#include <gtest/gtest.h>

#include "platform/scene/describe.h"
#include "platform/scene/registry.h"
#include "platform/scene/runtime.h"
#include "platform/scene/setting_codec.h"

using namespace glint;

namespace {

// Holds a setting that only the derived class lists, to check that an inherited field can be
// described there.
class SpinnerBase : public Component {
public:
    float shared = 1;
};

class Spinner : public SpinnerBase {
public:
    GLINT_COMPONENT(Spinner);
    // The listed order matters: settings() must give the names back in this sequence, base field
    // first.
    GLINT_SETTINGS(shared, speed, target)
    GLINT_RECEIVERS(Hit)
    GLINT_OPERATIONS(Go)
    // Before default-order types: nothing depends on it, the test only reads it back.
    static constexpr int kExecutionOrder = -5;
    static constexpr bool kRunsInEditMode = true;

    float speed = 2;
    Ref<GameObject> target;
    int hits = 0, goes = 0;
    void Hit() { ++hits; }
    void Go() { ++goes; }
};

// Gives nothing but its name, so it shows the defaults: no settings, order 0 and no running in
// edit mode.
class Plain : public Component {
public:
    GLINT_COMPONENT(Plain);
};

TEST(DescribedComponent, RegistersItsNameSettingsMethodsOrderAndEditMode) {
    auto& reg = ComponentRegistry::Global();
    reg.Register<Spinner, Plain>();
    // Repeating a registration must be harmless, since the registry is global and several callers
    // may register the same type.
    reg.Register<Spinner>();  // again: nothing changes
    const ComponentType* t = reg.Find("Spinner");
    ASSERT_NE(t, nullptr);
    // Compares addresses: lookup by name and lookup by type must reach the same entry, not two
    // equal ones.
    EXPECT_EQ(t, &reg.Of<Spinner>());
    std::vector<std::string> settings;
    for (auto& s : t->settings()) settings.push_back(s.name);
    EXPECT_EQ(settings, (std::vector<std::string>{"shared", "speed", "target"}));
    ASSERT_NE(t->FindMethod(InternMessage("Hit")), nullptr);
    EXPECT_TRUE(t->FindMethod(InternMessage("Hit"))->receiver);
    ASSERT_NE(t->FindMethod(InternMessage("Go")), nullptr);
    EXPECT_TRUE(t->FindMethod(InternMessage("Go"))->operation);
    EXPECT_EQ(t->executionOrder(), -5);
    EXPECT_TRUE(t->runsInEditMode());

    const ComponentType* plain = reg.Find("Plain");
    ASSERT_NE(plain, nullptr);
    EXPECT_TRUE(plain->settings().empty());
    EXPECT_EQ(plain->executionOrder(), 0);
    EXPECT_FALSE(plain->runsInEditMode());

    Runtime rt;
    auto* c = rt.CreateObject("o")->AddComponent<Spinner>();
    // Calls through the stored entry with no arguments. The count on the concrete object shows
    // that the entry is bound to Spinner's own Hit.
    t->FindMethod(InternMessage("Hit"))->invoke(*c, {});
    EXPECT_EQ(c->hits, 1);
}

}  // namespace
