// The scene runtime driven frame by frame: moments, routines, destruction, messages, errors.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/log.h"
#include "platform/scene/registry.h"
#include "platform/scene/runtime.h"
#include "platform/scene/time.h"
#include "platform/scene/setting_codec.h"

using namespace glint;

namespace {

// Shared by Recorder and Ordered. It lives outside the components so that entries written while an
// object is being destroyed can still be read afterwards. SetUp empties it, and tests clear it
// again to drop the start-up moments.
std::vector<std::string> journal;

// Writes every moment it sees into the journal as "<object>.<moment>".
class Recorder : public Component {
public:
    void OnCreate() override { Note("create"); }
    void OnFirstFrame() override { Note("first"); }
    void OnUpdate() override { Note("update"); }
    void OnEnable() override { Note("enable"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }
    void OnApplicationQuit() override { Note("quit"); }
    void Note(const std::string& what) { journal.push_back(gameObject()->name() + "." + what); }
};

// Throws on each update, so the number of logged errors equals the number of frames run.
class Thrower : public Component {
public:
    void OnUpdate() override { throw std::runtime_error("boom"); }
};

class Counter : public Component {
public:
    int updates = 0;
    int hits = 0;
    float lastAngle = 0;
    void OnUpdate() override { ++updates; }
    void RotateBy(float a) { ++hits; lastAngle = a; }
};

class Waiter : public Component {
public:
    // Read when Wait reaches its first co_await, so a test must set it before starting the
    // routine.
    float waitSeconds = 0.5f;
    std::vector<float> resumedAt;
    std::vector<int> resumedFrame;
    // Suspends twice and leaves a different mark after each: the time once the seconds are over,
    // then the frame number one frame later. Which vector is filled tells a test how far the
    // routine got.
    Routine Wait() {
        co_await WaitForSeconds(waitSeconds);
        resumedAt.push_back(Time::time);
        co_await NextFrame();
        resumedFrame.push_back(Time::frameCount);
    }
    // Suspends before throwing, so the exception comes out of a resume inside a frame and not out
    // of the StartRoutine call.
    Routine Fail() {
        co_await NextFrame();
        throw std::runtime_error("routine failed");
    }
    // The -1 cannot be mistaken for a frame number, so its place in resumedFrame shows whether the
    // caller went on before or after the inner routine ended.
    Routine Nested() {
        co_await Wait();
        resumedFrame.push_back(-1);
    }
};

class Ordered : public Component {
public:
    void OnUpdate() override { journal.push_back("early"); }
};

// Holds a plain value and two kinds of reference, registered as settings so that Instantiate has
// something to copy and remap.
class Settings : public Component {
public:
    float speed = 10;
    Ref<GameObject> target;
    Ref<Counter> counter;
};

void RegisterTestComponents() {
    auto& r = ComponentRegistry::Global();
    // Recorder stands for the whole group: the types are added together below, so finding it means
    // the others are there too.
    if (r.Has<Recorder>()) return;
    r.Add<Recorder>("Recorder");
    r.Add<Thrower>("Thrower");
    r.Add<Counter>("Counter").receiver("RotateBy", &Counter::RotateBy);
    r.Add<Waiter>("Waiter").receiver("Wait", &Waiter::Wait);
    r.Add<Ordered>("Ordered").order(-100);  // runs before every default-order type
    r.Add<Settings>("Settings").setting("speed", &Settings::speed).setting("target", &Settings::target)
        .setting("counter", &Settings::counter);
}

// Members are destroyed in reverse order, so log ends before rt. Messages from the runtime's own
// teardown are therefore not seen by the log of the test.
class RuntimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestComponents();
        journal.clear();
    }
    Runtime rt;
    LogCapture log;
};

TEST_F(RuntimeTest, BatchRunsEveryCreationBeforeAnyFirstFrame) {
    rt.BeginBatch();
    for (const char* n : {"a", "b", "c"}) rt.CreateObject(n)->AddComponent<Recorder>();
    rt.EndBatch();
    rt.Frame(1 / 60.0f);
    // Creation and enabling run as a pair for each object, while first frames and updates are
    // separate passes over the objects: a.first is followed by b.first, not by a.update.
    std::vector<std::string> want = {"a.create", "a.enable", "b.create", "b.enable", "c.create", "c.enable",
                                     "a.first",  "b.first",  "c.first",  "a.update", "b.update", "c.update"};
    EXPECT_EQ(journal, want);
}

TEST_F(RuntimeTest, ObjectMadeDuringFrameGetsCreationAtOnceAndFirstFrameBeforeUpdate) {
    rt.Frame(1 / 60.0f);
    auto* go = rt.CreateObject("late");
    go->AddComponent<Recorder>();
    // Outside a batch the two creation hooks run inside AddComponent, before another frame is
    // driven. OnFirstFrame waits for that frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"late.create", "late.enable"}));
    rt.Frame(1 / 60.0f);
    EXPECT_EQ(journal, (std::vector<std::string>{"late.create", "late.enable", "late.first", "late.update"}));
}

TEST_F(RuntimeTest, DestroyedObjectReadsNoneAfterDisableThenDestroy) {
    auto* go = rt.CreateObject("doomed");
    auto* rec = go->AddComponent<Recorder>();
    Ref<GameObject> ref = go;
    Ref<Recorder> cref = rec;
    rt.Frame(1 / 60.0f);
    journal.clear();
    rt.Destroy(go);
    EXPECT_TRUE(ref);  // destruction waits for the end of the frame
    rt.Frame(1 / 60.0f);
    // Destroy was called before this frame, yet the object still gets one more update; disable and
    // destroy follow at the frame's end. Both references then compare equal to null, the one to
    // the component as well.
    EXPECT_EQ(journal, (std::vector<std::string>{"doomed.update", "doomed.disable", "doomed.destroy"}));
    EXPECT_TRUE(ref == nullptr);
    EXPECT_TRUE(cref == nullptr);
}

TEST_F(RuntimeTest, DestroyingOneComponentLeavesTheObject) {
    auto* go = rt.CreateObject("o");
    auto* rec = go->AddComponent<Recorder>();
    auto* counter = go->AddComponent<Counter>();
    rt.Frame(1 / 60.0f);
    rt.Destroy(rec);
    rt.Frame(1 / 60.0f);
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(go->GetComponent<Counter>(), counter);
    EXPECT_EQ(counter->updates, 2);
}

TEST_F(RuntimeTest, DeactivationDisablesChildrenAndReactivationEnablesWithoutNewCreation) {
    auto* parent = rt.CreateObject("p");
    auto* child = rt.CreateObject("c", parent->transform());
    child->AddComponent<Recorder>();
    rt.Frame(1 / 60.0f);
    journal.clear();
    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    // The child's own flag is untouched by its parent's, which is why it comes back when the
    // parent does.
    EXPECT_TRUE(child->activeSelf());
    rt.Frame(1 / 60.0f);
    parent->SetActive(true);
    rt.Frame(1 / 60.0f);
    // A single update for two frames: the one run while the parent was inactive gave none. There
    // is no second create or first either, as those belong to the first activation.
    EXPECT_EQ(journal, (std::vector<std::string>{"c.disable", "c.enable", "c.update"}));
}

TEST_F(RuntimeTest, InactiveObjectIsCreatedOnlyWhenFirstActivated) {
    rt.BeginBatch();
    auto* go = rt.CreateObject("page");
    // Switched off before the component is added, so the Recorder gets no hook at all, not even
    // OnCreate, until the object is activated.
    go->SetActive(false);
    go->AddComponent<Recorder>();
    rt.EndBatch();
    rt.Frame(1 / 60.0f);
    EXPECT_TRUE(journal.empty());
    go->SetActive(true);
    rt.Frame(1 / 60.0f);
    EXPECT_EQ(journal, (std::vector<std::string>{"page.create", "page.enable", "page.first", "page.update"}));
}

TEST_F(RuntimeTest, RoutineWaitsScaledSecondsAndFreezesAtTimeScaleZero) {
    auto* w = rt.CreateObject("w")->AddComponent<Waiter>();
    w->StartRoutine(w->Wait());
    // 0.5 s at 1/60 s frames: frame 30 reaches 0.5 (float sums may land a hair below).
    rt.RunFrames(29);
    EXPECT_TRUE(w->resumedAt.empty());
    // Two frames more make 31, which leaves one frame of slack for float sums that land just below
    // 0.5.
    rt.RunFrames(2);
    ASSERT_EQ(w->resumedAt.size(), 1u);
    EXPECT_GE(w->resumedAt[0], 0.5f - 1e-4f);
    EXPECT_LE(w->resumedAt[0], 0.5f + 1.0f / 60.0f + 1e-4f);

    auto* frozen = rt.CreateObject("f")->AddComponent<Waiter>();
    frozen->StartRoutine(frozen->Wait());
    Time::timeScale = 0;
    // 120 frames are two seconds of unscaled time, four times the wait, so a routine counting real
    // seconds would have resumed.
    rt.RunFrames(120);
    EXPECT_TRUE(frozen->resumedAt.empty());
    Time::timeScale = 1;
    // As many frames as the first wait was given in total, since the time spent at scale zero
    // brought the end no nearer.
    rt.RunFrames(31);
    EXPECT_EQ(frozen->resumedAt.size(), 1u);
}

TEST_F(RuntimeTest, NextFrameResumesInTheFollowingFrame) {
    auto* w = rt.CreateObject("w")->AddComponent<Waiter>();
    w->waitSeconds = 0;
    rt.Frame(1 / 60.0f);
    w->StartRoutine(w->Wait());  // first step inside this call, outside any frame
    // Taken between frames. If it reads 10, the zero-second wait resumes in frame 11 and NextFrame
    // in frame 12, hence start + 2 below. A wait of zero still costs one frame.
    int start = Time::frameCount;
    rt.Frame(1 / 60.0f);  // WaitForSeconds(0) resumes here
    EXPECT_EQ(w->resumedAt.size(), 1u);
    EXPECT_TRUE(w->resumedFrame.empty());
    rt.Frame(1 / 60.0f);
    EXPECT_EQ(w->resumedFrame, std::vector<int>{start + 2});
}

TEST_F(RuntimeTest, DeactivatingOrDestroyingTheObjectStopsItsRoutines) {
    auto* go = rt.CreateObject("w");
    auto* w = go->AddComponent<Waiter>();
    w->StartRoutine(w->Wait());
    EXPECT_EQ(rt.liveRoutineCount(), 1);
    // Off and on again with no frame between: the routine is stopped by the deactivation itself,
    // and reactivating does not bring it back. The 60 frames that follow are twice its wait.
    go->SetActive(false);
    go->SetActive(true);
    rt.RunFrames(60);
    EXPECT_TRUE(w->resumedAt.empty());
    EXPECT_EQ(rt.liveRoutineCount(), 0);

    w->StartRoutine(w->Wait());
    rt.Destroy(go);
    // Destruction happens at the end of a frame, so the count is read after one has run.
    rt.Frame(1 / 60.0f);
    EXPECT_EQ(rt.liveRoutineCount(), 0);
}

TEST_F(RuntimeTest, NestedRoutineRunsToItsEndBeforeTheCallerGoesOn) {
    auto* w = rt.CreateObject("w")->AddComponent<Waiter>();
    w->waitSeconds = 0.1f;
    w->StartRoutine(w->Nested());
    rt.RunFrames(20);
    // Wait adds its frame number first and Nested adds -1 after it. The assertion also guards the
    // index below.
    ASSERT_EQ(w->resumedFrame.size(), 2u);
    EXPECT_EQ(w->resumedFrame[1], -1);
    EXPECT_EQ(rt.liveRoutineCount(), 0);
}

TEST_F(RuntimeTest, ExceptionInRoutineIsLoggedAndEndsOnlyThatRoutine) {
    auto* w = rt.CreateObject("w")->AddComponent<Waiter>();
    // Started first, so it fails while the other routine is still waiting. The 40 frames, about
    // 0.67 s, leave that one time to finish its half second.
    w->StartRoutine(w->Fail());
    w->StartRoutine(w->Wait());
    rt.RunFrames(40);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "routine failed"));
    EXPECT_EQ(w->resumedAt.size(), 1u);
}

TEST_F(RuntimeTest, ExceptionInOneHookDoesNotStopTheNext) {
    // Created before the Counter, so in scene order its exception comes ahead of the update that
    // must still run.
    rt.CreateObject("bad")->AddComponent<Thrower>();
    auto* c = rt.CreateObject("good")->AddComponent<Counter>();
    rt.RunFrames(3);
    EXPECT_EQ(c->updates, 3);
    // One error per frame: repeats are not folded together, and a hook that threw is called again
    // in the next frame.
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "boom"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Thrower on 'bad'"));
}

TEST_F(RuntimeTest, ExecutionOrderBeatsSceneOrder) {
    // Made first, so scene order alone would put its update ahead. The order of -100 given to
    // Ordered at registration is what turns this round.
    rt.CreateObject("first")->AddComponent<Recorder>();
    rt.CreateObject("second")->AddComponent<Ordered>();
    rt.Frame(1 / 60.0f);
    journal.clear();
    rt.Frame(1 / 60.0f);
    EXPECT_EQ(journal, (std::vector<std::string>{"early", "first.update"}));
}

TEST_F(RuntimeTest, MessagesReachReceiversInComponentOrderAndUpwards) {
    auto* parent = rt.CreateObject("parent");
    auto* pc = parent->AddComponent<Counter>();
    auto* child = rt.CreateObject("child", parent->transform());
    auto* a = child->AddComponent<Counter>();
    auto* b = child->AddComponent<Counter>();
    child->SendMessage("RotateBy", 90.0f);
    // Both components on the child answer, and the parent's does not: a plain SendMessage stays on
    // its object.
    EXPECT_EQ(a->hits + b->hits, 2);
    EXPECT_EQ(pc->hits, 0);
    child->SendMessageUpwards("RotateBy", 45);  // an int widens to the float parameter
    EXPECT_EQ(pc->hits, 1);
    EXPECT_FLOAT_EQ(pc->lastAngle, 45.0f);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(RuntimeTest, RequiredMessageWithoutReceiverLogsAndTheFrameGoesOn) {
    auto* go = rt.CreateObject("lonely");
    auto* c = go->AddComponent<Counter>();
    // The last argument says whether a receiver is required. With true the missing one is logged,
    // with false it is passed over, so the two calls leave one error.
    go->SendMessage("NoSuchThing", {}, true);
    go->SendMessage("Quiet", {}, false);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "NoSuchThing"));
    rt.Frame(1 / 60.0f);
    EXPECT_EQ(c->updates, 1);
}

TEST_F(RuntimeTest, WrongArgumentTypeIsReportedNotCrashed) {
    auto* go = rt.CreateObject("x");
    go->AddComponent<Counter>();
    go->SendMessage("RotateBy", std::string("ninety"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "expects float"));
}

TEST_F(RuntimeTest, RoutineReceiverStartsAsRoutine) {
    auto* go = rt.CreateObject("w");
    auto* w = go->AddComponent<Waiter>();
    // The receiver returns a Routine, so the message starts it without a StartRoutine call, and it
    // is already live when SendMessage returns.
    go->SendMessage("Wait");
    EXPECT_EQ(rt.liveRoutineCount(), 1);
    rt.RunFrames(40);
    EXPECT_EQ(w->resumedAt.size(), 1u);
}

TEST_F(RuntimeTest, InstantiateCopiesTreeAndRemapsInnerReferences) {
    rt.BeginBatch();
    auto* root = rt.CreateObject("tpl");
    auto* child = rt.CreateObject("child", root->transform());
    auto* outside = rt.CreateObject("outside");
    auto* counter = child->AddComponent<Counter>();
    auto* s = root->AddComponent<Settings>();
    s->speed = 3;
    s->target = outside;
    s->counter = counter;
    // The offset that the rotation below acts on: a quarter turn about z takes (1, 0) to (0, 1),
    // and adding the copy's position (5, 5) gives the (5, 6) checked at the end.
    child->transform()->setLocalPosition({1, 0, 0});
    rt.EndBatch();

    GameObject* copy = rt.Instantiate(root, {5, 5, 0}, Quat::Euler(0, 0, 90));
    auto* cs = copy->GetComponent<Settings>();
    ASSERT_NE(cs, nullptr);
    EXPECT_EQ(cs->speed, 3);
    EXPECT_EQ(cs->target.get(), outside);           // outside the tree: kept
    ASSERT_EQ(copy->transform()->childCount(), 1);
    Counter* copiedCounter = copy->transform()->GetChild(0)->gameObject()->GetComponent<Counter>();
    EXPECT_EQ(cs->counter.get(), copiedCounter);    // inside the tree: remapped
    EXPECT_NE(copiedCounter, counter);
    Vec3 p = copy->transform()->GetChild(0)->position();
    EXPECT_NEAR(p.x, 5, 1e-5);
    EXPECT_NEAR(p.y, 6, 1e-5);
}

// Makes a copy of its object whenever it is disabled, the way teardown spawners do.
class Breeder : public Component {
public:
    // Raised by the constructor and lowered by the destructor, so zero after the runtime has gone
    // means that no instance leaked.
    static inline int alive = 0;
    Breeder() { ++alive; }
    ~Breeder() override { --alive; }
    // The offspring carries a Breeder too, so disabling it makes yet another object. Teardown has
    // to free objects that appear while it runs, and still come to an end.
    void OnDisable() override { runtime().CreateObject("offspring")->AddComponent<Breeder>(); }
};

TEST(RuntimeTeardown, ObjectsMadeWhileTheRuntimeIsTornDownAreFreedToo) {
    RegisterTestComponents();
    if (!ComponentRegistry::Global().Has<Breeder>()) ComponentRegistry::Global().Add<Breeder>("Breeder");
    {
        // The inner scope ends the runtime before the count is checked.
        Runtime rt;
        rt.CreateObject("parent")->AddComponent<Breeder>();
        rt.Frame(1 / 60.0f);
    }
    EXPECT_EQ(Breeder::alive, 0);
}

TEST_F(RuntimeTest, ApplicationQuitRunsBeforeDestruction) {
    rt.CreateObject("q")->AddComponent<Recorder>();
    rt.Frame(1 / 60.0f);
    journal.clear();
    // Quit runs all three moments before it returns; no further frame is needed.
    rt.Quit();
    EXPECT_EQ(journal, (std::vector<std::string>{"q.quit", "q.disable", "q.destroy"}));
}

// The current runtime is the newest one alive, whichever order runtimes end in.
TEST(RuntimeCurrent, NewestLiveRuntimeInEitherDestructionOrder) {
    // A runtime may already be alive when this test starts, so the end of each round is compared
    // with this one and not with null.
    Runtime* const outer = Runtime::CurrentOrNull();
    for (bool firstDiesFirst : {true, false}) {
        SCOPED_TRACE(firstDiesFirst ? "destroyed in creation order" : "destroyed in reverse order");
        auto a = std::make_unique<Runtime>();
        auto b = std::make_unique<Runtime>();
        EXPECT_EQ(&Runtime::Current(), b.get());
        if (firstDiesFirst) {
            a.reset();
            EXPECT_EQ(Runtime::CurrentOrNull(), b.get());
            b.reset();
        } else {
            // Destroying the newest makes the older one current again, whereas in the other branch
            // destroying the older leaves the newest in place.
            b.reset();
            EXPECT_EQ(Runtime::CurrentOrNull(), a.get());
            a.reset();
        }
        EXPECT_EQ(Runtime::CurrentOrNull(), outer);
    }
    if (!outer) {
        EXPECT_THROW(Runtime::Current(), RuntimeError);
    }
}

}  // namespace

// Routine frames are recycled: a reused frame must start clean and a chain of legs, each started
// from the end of the last (as moving tracks do), must keep its own state, whatever the frame size.
class Shuttle : public Component {
public:
    std::vector<long> sums;
    int legsLeft = 0;
    template <int N>
    Routine Leg(int id) {
        // The array is used on both sides of the co_await, so it has to live in the routine's
        // frame, and N sets how large that frame is. A frame shared by mistake would show up as a
        // wrong sum.
        std::array<int, N> state{};
        for (int i = 0; i < N; ++i) state[static_cast<size_t>(i)] = id + i;
        co_await NextFrame();
        long sum = 0;
        for (int v : state) sum += v;
        sums.push_back(sum);
        // The next leg starts while this one is still running, so its frame must not be the one in
        // use here. Counting down from 30, leg 3 starts with 27 left and gets 600 values; leg 4
        // starts with 26 and gets 4.
        if (--legsLeft > 0) StartRoutine(legsLeft % 3 == 0 ? Leg<600>(id + 1) : Leg<4>(id + 1));
    }
};

TEST_F(RuntimeTest, RoutineFramesRecycledAcrossLegsKeepTheirOwnState) {
    if (!ComponentRegistry::Global().Has<Shuttle>()) ComponentRegistry::Global().Add<Shuttle>("Shuttle");
    auto* go = rt.CreateObject("s");
    auto* s = go->AddComponent<Shuttle>();
    s->legsLeft = 30;
    s->StartRoutine(s->Leg<4>(0));
    // A routine dropped mid-wait gives its frame back; the chain goes on in fresh frames.
    auto* other = rt.CreateObject("o")->AddComponent<Shuttle>();
    // With one leg to go, this chain starts no successor even if the leg does resume.
    other->legsLeft = 1;
    other->StartRoutine(other->Leg<40>(7));
    rt.Destroy(other->gameObject());
    rt.RunFrames(40);
    ASSERT_EQ(s->sums.size(), 30u);
    for (int id = 0; id < 30; ++id) {
        const int legsLeftAtStart = 30 - id;  // the value that chose this leg's size
        // Leg 0 is the exception because the test started it by hand with 4 values, although 30
        // divides by 3.
        const long n = (id == 0 || (legsLeftAtStart % 3) != 0) ? 4 : 600;
        // The sum of id + i for i below n. Leg 1 holds 1, 2, 3, 4, which is 4 + 6 = 10; leg 3
        // gives 1800 + 179700 = 181500.
        EXPECT_EQ(s->sums[static_cast<size_t>(id)], n * id + n * (n - 1) / 2) << "leg " << id;
    }
    EXPECT_EQ(rt.liveRoutineCount(), 0);
}

namespace {

// Counts the physics steps of each frame.
class StepCounter : public RuntimeSystem {
public:
    int steps = 0;
    void FixedStep(float) override { ++steps; }
};

// The frames of scene 1 that get a physics step, over its first `frames` frames, after
// `framesBefore` frames in scene 0 (and a load asked for inside a frame when there were any).
std::vector<int> StepsAfterLoad(int framesBefore, int frames) {
    Runtime rt;
    rt.project().scenes = {{"zero", "0.json"}, {"one", "1.json"}};
    // Reports success without building anything, so the scene files named above need not exist.
    rt.sceneBuilder = [](int, std::string&) { return true; };
    auto counter = std::make_shared<StepCounter>();
    rt.AddSystem(counter);
    rt.scenes().Load(framesBefore > 0 ? 0 : 1);
    for (int f = 0; f < framesBefore; ++f) {
        // Asked for in the last frame before the switch, so the first frame counted below is the
        // first of scene 1.
        if (f == framesBefore - 1) rt.scenes().LoadAsync(1);  // performed at the frame's end
        rt.Frame(1.0f / 60);
    }
    std::vector<int> out;
    for (int f = 0; f < frames; ++f) {
        int before = counter->steps;
        rt.Frame(1.0f / 60);
        out.push_back(counter->steps - before);
    }
    return out;
}

// 60 frames a second against 50 physics steps: a scene's steps fall on the same frames of it
// whatever time the scene before had left over.
TEST(RuntimeClock, AScenesPhysicsStepsFallOnTheSameFramesHoweverItWasReached) {
    const std::vector<int> direct = StepsAfterLoad(0, 30);
    // The lengths leave different remainders of a 0.02 s step: 2 frames are 0.0333 s, one step and
    // 0.0133 s over, while 5 frames leave 0.0033 s. Carried into the next scene, these would shift
    // its pattern.
    for (int before : {1, 2, 5, 7})
        EXPECT_EQ(StepsAfterLoad(before, 30), direct) << before << " frame(s) in the scene before";
}

}  // namespace
