// The lighting demo project (assets/demos/lighting) through the real loader: every scene runs,
// the controller fades between scenes, clicks drop shadow casters, the cursor light follows.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "lighting/cursor_light.h"
#include "lighting/demo_scene_controller.h"
#include "lighting/light2d.h"
#include "lighting/module.h"
#include "platform/data/level_data.h"
#include "platform/input/input_system.h"
#include "platform/input/scripted_input.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/scene/log.h"
#include "platform/scene/registry.h"
#include "platform/scene/runtime.h"
#include "platform/scene/transform.h"
#include "platform/render/screen.h"
#include "platform/services/random.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_system.h"

using namespace glint;

namespace {

// Runs the lighting demo's scenes in a real Runtime with physics, input and UI installed, and
// checks their state after set numbers of frames. The fixture fixes the screen size and registers
// the component types before a scene is loaded. A test then queues scripted input where it needs
// any, opens a scene by index, steps frames and looks objects up by name. Input events are tied to
// frame numbers, so they are queued before the first frame runs.
const std::string kDemo = std::string(GLINT_ASSETS_DIR) + "/demos/lighting";

class DemoTest : public ::testing::Test {
protected:
    DemoTest() {
        Screen::Set(720, 1280);  // offscreen renders elsewhere in this program change it
        // Runs once for each test, so registration has to tolerate repeated calls in one process.
        RegisterLightingModule();
        InstallPhysics(rt);
        InstallInput(rt)->SetSource(input);
        InstallUI(rt);
    }
    // Judges the load by the active index and shows the first logged error on failure. A failed
    // ASSERT here leaves only this function, not the test that called it.
    void Open(int scene) {
        ASSERT_NE(InstallLevelData(rt, kDemo), nullptr);
        rt.scenes().Load(scene);
        ASSERT_EQ(rt.scenes().activeIndex(), scene) << FirstError();
    }
    std::string FirstError() const {
        for (auto& l : log.lines())
            if (l.level == LogLevel::Error) return l.message + " (" + l.context + ")";
        return "";
    }
    // Returns the first match, or null when no object has the name.
    GameObject* Named(const std::string& name) const {
        for (GameObject* go : rt.objects())
            if (go->name() == name) return go;
        return nullptr;
    }
    int CountNamed(const std::string& name) const {
        int n = 0;
        for (GameObject* go : rt.objects()) n += go->name() == name;
        return n;
    }
    std::vector<Light2D*> Lights() const {
        std::vector<Light2D*> out;
        rt.FindAll<Light2D>(out);
        return out;
    }
    static bool Holds(const Light2D* light, const Collider2D* c) {
        for (auto& r : light->colliders())
            if (r.get() == c) return true;
        return false;
    }

    std::shared_ptr<ScriptedInput> input = std::make_shared<ScriptedInput>();
    // Declared before rt, so it is built before the runtime and outlives it; messages logged while
    // rt is torn down still find it alive.
    LogCapture log;
    Runtime rt;
};

TEST(DemoProject, ValidatesWithoutProblems) {
    RegisterLightingModule();
    // ADD_FAILURE does not stop the loop, so one run lists all the problems found.
    for (const LoadError& e : ValidateProject(kDemo)) ADD_FAILURE() << e.ToString();
}

TEST_F(DemoTest, EverySceneLoadsAndRunsWithoutErrors) {
    ASSERT_NE(InstallLevelData(rt, kDemo), nullptr);
    ASSERT_GE(rt.scenes().sceneCount(), 3);
    for (int i = 0; i < rt.scenes().sceneCount(); ++i) {
        rt.scenes().Load(i);
        ASSERT_EQ(rt.scenes().activeIndex(), i) << FirstError();
        rt.RunFrames(30);
        // The log spans the whole test, so an error in one scene also fails the check for the
        // scenes after it.
        EXPECT_EQ(log.Count(LogLevel::Error), 0) << "scene " << i << ": " << FirstError();
    }
}

TEST_F(DemoTest, ControllerEntersTheFirstDemoAfterASecondAndIgnoresEarlyPresses) {
    Open(0);
    GameObject* controllerObject = Named("Demo Controller");
    ASSERT_NE(controllerObject, nullptr);
    auto* controller = controllerObject->GetComponent<DemoSceneController>();
    rt.RunFrames(10);
    EXPECT_TRUE(controller->inProgress());
    controller->ChangeScenes(2);  // during the initial wait: ignored
    rt.RunFrames(80);             // 1 s wait and the fade out: the swap has happened
    // Index 1, not the 2 asked for above: the early press was dropped, and did not replace the
    // first change.
    EXPECT_EQ(rt.scenes().activeIndex(), 1);
    EXPECT_EQ(Named("Demo Controller"), controllerObject);  // survives the load
    EXPECT_TRUE(controller->inProgress());  // still fading in
    controller->ChangeScenes(2);           // during a change: ignored
    rt.RunFrames(40);
    EXPECT_FALSE(controller->inProgress());
    // Still 1 after the fade has finished, so the press made during the change was not queued for
    // later either.
    EXPECT_EQ(rt.scenes().activeIndex(), 1);
    auto* fade = Named("FadePlane")->GetComponent<Image>();
    EXPECT_FALSE(fade->enabled());
    EXPECT_FLOAT_EQ(Named("SceneControlButtons")->GetComponent<CanvasGroup>()->alpha, 0.75f);

    controller->ChangeScenes(2);
    rt.RunFrames(10);
    EXPECT_TRUE(fade->enabled());
    EXPECT_GT(fade->color.a, 0.0f);
    rt.RunFrames(60);
    EXPECT_EQ(rt.scenes().activeIndex(), 2);
    EXPECT_FALSE(controller->inProgress());
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << FirstError();
}

TEST_F(DemoTest, EachClickDropsAShadowCasterThatLeavesOnceItFallsOutOfTheScene) {
    Random::Seed(11);
    // The press lands at the centre of the 720 x 1280 screen in frame 3, the last frame run before
    // the crate is counted.
    input->MouseDown(3, kMouseLeft, {360, 640}).MouseUp(4, kMouseLeft);
    Open(1);
    rt.RunFrames(3);
    ASSERT_EQ(CountNamed("Dropped Crate"), 1);
    GameObject* crate = Named("Dropped Crate");
    Vec3 p = crate->transform()->position();
    EXPECT_EQ(p.x, std::round(p.x));
    EXPECT_GE(p.x, -7);
    EXPECT_LE(p.x, 6);
    // The tolerance leaves room for the little the crate may have fallen since it appeared.
    EXPECT_NEAR(p.y, 6.5f, 0.2f);
    float s = crate->transform()->localScale().x;
    EXPECT_GE(s, 0.4f);
    EXPECT_LE(s, 0.8f);
    auto* box = crate->GetComponent<BoxCollider2D>();
    auto lights = Lights();
    ASSERT_EQ(lights.size(), 2u);
    for (Light2D* l : lights) EXPECT_TRUE(Holds(l, box)) << l->name();

    // Falling out of the scene (clear of the obstacles, which would catch it): destroyed, then
    // dropped by the lights' ray passes.
    crate->transform()->setPosition({-6.5f, 6.5f, 0});
    // The cap of 600 frames, 10 seconds of game time, turns a crate that stays in the scene into a
    // failure, not an endless loop.
    int frames = 0;
    while (CountNamed("Dropped Crate") > 0 && frames < 600) rt.Frame(1 / 60.f), ++frames;
    // The message is evaluated only on failure, when the crate still exists; after success the
    // pointer must not be used.
    ASSERT_EQ(CountNamed("Dropped Crate"), 0) << "still at y " << crate->transform()->position().y;
    rt.RunFrames(3);
    for (Light2D* l : lights)
        for (auto& r : l->colliders()) EXPECT_NE(r.get(), nullptr) << l->name();
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << FirstError();
}

TEST_F(DemoTest, CursorLightFollowsTheMouseAndEscapeTogglesThePointer) {
    input->MouseMove(2, {360, 640}).KeyPress(4, Key::Escape).KeyPress(8, Key::Escape);
    Open(1);
    auto* cursor = Named("Cursor Light")->GetComponent<CursorLight>();
    rt.RunFrames(3);
    EXPECT_FALSE(Cursor::visible);
    Vec3 p = cursor->transform()->position();
    EXPECT_NEAR(p.x, 0, 1e-3f);  // the middle of the screen is the camera's centre
    EXPECT_NEAR(p.y, 0, 1e-3f);
    rt.RunFrames(2);  // frame 5: Escape went down in frame 4
    EXPECT_TRUE(Cursor::visible);
    rt.RunFrames(4);
    // Nine frames have run by now, so the second Escape, in frame 8, has hidden the pointer again.
    EXPECT_FALSE(Cursor::visible);
    cursor->setEnabled(false);
    // Disabling the component has to give the pointer back, because Cursor::visible is shared
    // state that outlasts it.
    EXPECT_TRUE(Cursor::visible);
}

}  // namespace
