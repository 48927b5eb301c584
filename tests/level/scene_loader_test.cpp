// The scene loader's one-load-at-a-time rule, its unload event and its per-frame tidy step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/load_first_level.h"
#include "level/load_level.h"
#include "level_fixture.h"
#include "platform/scene/setting_codec.h"

using namespace glint;
using glint::test::LevelTest;

namespace {

// Starts loads through the static SceneLoader, steps the runtime and checks the active scene, the
// warnings and who heard the unload event. The probes write that event into this journal, which
// survives the scene changes that destroy the probes themselves. Load tells the subscribers at
// once, while the swap itself needs a Step, so tests can look at the state in between. The pending
// operation is static as well and may stay set after it is done, so several tests separate a
// finished load from a running one.
std::vector<std::string> journal;

// Subscribes to the unload event at creation and notes "<object>@<active scene>" when reached.
class UnloadProbe : public Component {
public:
    void OnCreate() override {
        // Passing `this` ties the subscription to the component, so it leaves the list when the
        // component is destroyed. The scene index is read when the event arrives, so "u1@0" proves
        // that scene 0 was still active then.
        SceneLoader::unloadListeners.Subscribe(
            this, [this] { journal.push_back(name() + "@" + std::to_string(SceneLoader::CurrentLevelIndex())); });
    }
};

// Presses every "Go" on its target at its first update, as a player's tap would.
class Presser : public Component {
public:
    Ref<GameObject> target;
    // Limits the presser to one press, so a later frame cannot start another load.
    bool pressed = false;
    void OnUpdate() override {
        if (pressed || !target) return;
        pressed = true;
        // Looks the method up by its registered name, so it works for whichever component offers
        // Go and passes over the others.
        for (auto& c : target->components())
            if (const MethodInfo* m = c->type().FindMethod(InternMessage("Go"))) m->invoke(*c, {});
    }
};

// Notes at each late update whether a load is pending.
class PendingProbe : public Component {
public:
    // Static, so the notes can still be read after the load has replaced the scene and its probe.
    static inline std::vector<bool> seen;
    void OnLateUpdate() override { seen.push_back(SceneLoader::loadOperation != nullptr); }
};

class SceneLoaderTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        auto& r = ComponentRegistry::Global();
        // The registry outlives each test and the types are added as a group, so one check is
        // enough.
        if (!r.Has<UnloadProbe>()) {
            r.Add<UnloadProbe>("UnloadProbe");
            r.Add<Presser>("Presser").setting("target", &Presser::target);
            r.Add<PendingProbe>("PendingProbe");
        }
        journal.clear();
        PendingProbe::seen.clear();
    }
};

// u1 is listed before u2, and the tests expect the event to reach them in that order.
constexpr const char* kProbes = R"({"objects": [
  {"id": "u1", "components": [{"type": "UnloadProbe"}]},
  {"id": "u2", "components": [{"type": "UnloadProbe"}]}]})";
constexpr const char* kEmpty = R"({"objects": []})";
// Holds an actual SceneLoader component, whose per-frame step clears a finished operation. The
// other scenes have none.
constexpr const char* kWithLoader = R"({"objects": [{"id": "loader", "components": [{"type": "SceneLoader"}]},
  {"id": "u", "components": [{"type": "UnloadProbe"}]}]})";

TEST_F(SceneLoaderTest, SecondLoadWhileRunningWarnsAndChangesNothing) {
    Open({kProbes, kEmpty, kEmpty});
    Step();
    SceneLoader::Load(1);
    // Kept to show that the refused call leaves the same operation in place and does not replace
    // it.
    auto pending = SceneLoader::loadOperation;
    SceneLoader::Load(2);

    EXPECT_EQ(journal, (std::vector<std::string>{"u1@0", "u2@0"}));  // once each, in subscription order
    EXPECT_EQ(Warnings("Load Scene in progress"), 1);
    EXPECT_EQ(SceneLoader::loadOperation, pending);
    Step();
    EXPECT_EQ(rt.scenes().activeIndex(), 1);
    // Still two entries: the refused load told nobody, and finishing the first load did not repeat
    // the event.
    EXPECT_EQ(journal.size(), 2u);
}

// Both pressers act in the same frame's update. The first starts the load of scene 1, the second
// meets a running load and gets only the warning. One "u@0" shows that the event was sent once.
TEST_F(SceneLoaderTest, TwoControlsPressedInTheSameFrameLoadOnlyTheFirst) {
    Open({R"({"objects": [
      {"id": "u", "components": [{"type": "UnloadProbe"}]},
      {"id": "next", "components": [{"type": "LoadLevel", "level": 1}]},
      {"id": "other", "components": [{"type": "LoadLevel", "level": 2}]},
      {"id": "pressNext", "components": [{"type": "Presser", "target": "next"}]},
      {"id": "pressOther", "components": [{"type": "Presser", "target": "other"}]}]})",
          kEmpty, kEmpty});
    Step();
    EXPECT_EQ(rt.scenes().activeIndex(), 1);
    EXPECT_EQ(journal, std::vector<std::string>{"u@0"});
    EXPECT_EQ(Warnings("Load Scene in progress"), 1);
}

TEST_F(SceneLoaderTest, LoadAfterTheLastFinishedStartsBeforeAnyTidyStep) {
    Open({kWithLoader, kWithLoader, kWithLoader});
    Step();
    SceneLoader::Load(1);
    Step();  // the swap ends this frame, after scene 0's loader had its update
    ASSERT_EQ(rt.scenes().activeIndex(), 1);
    ASSERT_NE(SceneLoader::loadOperation, nullptr);
    // Done but not yet cleared: the state in which a check for a non-null operation alone would
    // wrongly block the next load.
    ASSERT_TRUE(SceneLoader::loadOperation->isDone);

    SceneLoader::Load(2);
    EXPECT_EQ(Warnings("Load Scene in progress"), 0);
    // The second entry comes from scene 1's own probe, so the new scene's subscribers are already
    // in place when the next load starts.
    EXPECT_EQ(journal, (std::vector<std::string>{"u@0", "u@1"}));
    Step();
    EXPECT_EQ(rt.scenes().activeIndex(), 2);
    Step();  // scene 2's loader forgets the finished load
    EXPECT_EQ(SceneLoader::loadOperation, nullptr);
}

// None of the three scenes has a SceneLoader component, so the static call and the runtime must
// carry out the load between them.
TEST_F(SceneLoaderTest, LoadingNeedsNoLoaderInstance) {
    Open({kEmpty, kEmpty, kEmpty});
    Step();
    SceneLoader::Load(1);
    Step(3);
    ASSERT_NE(SceneLoader::loadOperation, nullptr);  // nobody tidies it, which blocks nothing
    SceneLoader::Load(2);
    Step();
    EXPECT_EQ(rt.scenes().activeIndex(), 2);
    EXPECT_EQ(Warnings("Load Scene in progress"), 0);
}

TEST_F(SceneLoaderTest, DestroyedSubscribersLeaveTheUnloadList) {
    Open({kProbes, R"({"objects": [{"id": "c", "components": [{"type": "UnloadProbe"}]}]})"});
    Step();
    ASSERT_EQ(SceneLoader::unloadListeners.size(), 2);
    rt.Destroy(Object("u1"));
    // The subscription count is read after a frame, once the destruction has taken effect.
    Step();
    EXPECT_EQ(SceneLoader::unloadListeners.size(), 1);

    SceneLoader::Load(1);
    Step(2);
    // u1 was destroyed before the load, so only u2 hears the event.
    EXPECT_EQ(journal, std::vector<std::string>{"u2@0"});
    EXPECT_EQ(SceneLoader::unloadListeners.size(), 1);  // u2 went with scene 0; c joined

    // No Step follows, so c's entry shows that subscribers are told inside Load itself.
    SceneLoader::Load(0);
    EXPECT_EQ(journal, (std::vector<std::string>{"u2@0", "c@1"}));
}

TEST_F(SceneLoaderTest, ReloadLoadsTheActiveSceneAfresh) {
    // Starts at scene 1, so a reload that always went to scene 0 would be caught.
    Open({kEmpty, kProbes}, 1);
    Step();
    EXPECT_EQ(SceneLoader::CurrentLevelIndex(), 1);
    // The reloaded object has the same id in the level data; only a different instance id proves
    // that it was created anew.
    uint64_t before = Object("u1")->instanceId();
    SceneLoader::Reload();
    Step();
    EXPECT_EQ(rt.scenes().activeIndex(), 1);
    ASSERT_NE(Object("u1"), nullptr);
    EXPECT_NE(Object("u1")->instanceId(), before);
    EXPECT_EQ(journal, (std::vector<std::string>{"u1@1", "u2@1"}));
}

// A load that cannot happen must not tell the outgoing scene it is going away.
TEST_F(SceneLoaderTest, IndexOutsideTheSceneListIsRefusedBeforeTheUnloadEvent) {
    Open({kProbes, kEmpty});
    Step();
    // With two scenes, 0 and 1 are valid, and 2 is the first index past the end. The log is
    // cleared on each round so that every index has to produce its own error.
    for (int bad : {-1, 2, 7}) {
        SCOPED_TRACE(bad);
        log.Clear();
        SceneLoader::Load(bad);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "scene index " + std::to_string(bad) + " is outside the scene list"));
        EXPECT_TRUE(journal.empty());
        // Nothing may be left pending, or the valid load after the loop would be refused as
        // already in progress.
        EXPECT_EQ(SceneLoader::loadOperation, nullptr);
    }
    SceneLoader::Load(1);
    Step();
    EXPECT_EQ(rt.scenes().activeIndex(), 1);
}

TEST_F(SceneLoaderTest, FailedLoadKeepsTheSceneAndLetsTheNextLoadThrough) {
    // Scene 1 names a component type that is not registered, so its load fails while the index
    // itself is valid.
    Open({kEmpty, R"({"objects": [{"components": [{"type": "NoSuchComponent"}]}]})", kEmpty});
    Step();
    SceneLoader::Load(1);
    Step();
    EXPECT_EQ(rt.scenes().activeIndex(), 0);
    // The failed operation is still set, yet the next Load goes through: failure ends a load just
    // as completion does.
    ASSERT_TRUE(SceneLoader::loadOperation && SceneLoader::loadOperation->failed);
    SceneLoader::Load(2);
    Step();
    EXPECT_EQ(rt.scenes().activeIndex(), 2);
}

TEST_F(SceneLoaderTest, LoadFirstLevelLoadsOnlyAfterItsFirstFrameEnds) {
    Open({R"({"objects": [{"id": "entry", "components": [{"type": "LoadFirstLevel"}]},
                          {"id": "probe", "components": [{"type": "PendingProbe"}]}]})",
          kEmpty, kEmpty});
    Step();
    // Exactly one entry, so one late update ran and found no load pending. Starting at the end of
    // the frame lets the entry scene finish its whole first frame.
    EXPECT_EQ(PendingProbe::seen, std::vector<bool>{false});  // nothing started during the frame
    EXPECT_EQ(rt.scenes().activeIndex(), 1);                  // but it was by its end
}

}  // namespace
