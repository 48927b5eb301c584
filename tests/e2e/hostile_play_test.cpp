// Values that turn bad while a level runs, and totals a level asks for past their budgets. Each
// once crashed the physics engine, the light's ray fan or the renderer, or ran out of memory or
// time; now the bad value is refused with one warning naming the object and the value (or the
// budget's error is given once), the object keeps its last good value or sits out, and the game
// goes on. What `validate` can foresee is an error at the setting's JSON path.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "app/session.h"
#include "behaviours/scale_over_time.h"
#include "core/launcher_behavior.h"
#include "platform/input/input_system.h"
#include "platform/input/scripted_input.h"
#include "lighting/light2d.h"
#include "platform/data/level_data.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "platform/scene/limits.h"
#include "platform/scene/time.h"
#include "platform/scene/transform.h"
#include "platform/ui/text.h"
#include "support/scene_fixture.h"

using namespace glint;
using namespace glint::test;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// A camera, a lit dynamic ball, a HUD text; the values under test are set on them once the level runs.
const char* kStage = R"({"objects": [
  {"id": "cam", "name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera", "orthographicSize": 12}]},
  {"id": "ball", "name": "Ball", "position": [0, 2], "components": [
    {"type": "Rigidbody2D", "gravityScale": 0}, {"type": "CircleCollider2D", "radius": 0.5},
    {"type": "ScaleOverTime", "factor": 1}]},
  {"id": "wall", "name": "Wall", "position": [3, 0], "components": [{"type": "BoxCollider2D", "size": [1, 4]}]},
  {"id": "lamp", "name": "Lamp", "position": [0, -2], "components": [{"type": "Light2D", "Range": 8}]},
  {"id": "ui", "name": "UI", "components": [{"type": "Canvas"}], "children": [
    {"id": "hud", "name": "Hud", "components": [{"type": "UIRect"}, {"type": "Text", "text": "3 shots"}]}]}
]})";

class HostilePlay : public SceneFixture {
protected:
    void SetUp() override {
        RegisterGameModules();
        OpenProject({R"({"objects": []})", kStage}, R"("tags": ["MainCamera"])", 1);
        Step(2);
    }
    // Warnings (or errors) whose text contains `part`, about the object described by `context`.
    int Told(LogLevel level, const std::string& part, const std::string& context) const {
        int n = 0;
        for (auto& l : log.lines()) n += l.level == level && l.message.find(part) != std::string::npos && l.context == context;
        return n;
    }
    std::string Lines() const {
        std::string all;
        for (auto& l : log.lines()) all += l.message + " [" + l.context + "]\n";
        return all;
    }

public:
    // For the cases' set-up lambdas.
    template <class T>
    T* On(const std::string& name) const { return Get<T>(name); }
    GameObject* Obj(const std::string& name) const { return Object(name); }
};

struct TurnsBad {
    const char* name;
    std::function<void(HostilePlay&)> spoil;  // runs once the level is up
    const char* warning;                      // part of the one warning
    const char* context;                      // the object it names
    std::function<void(HostilePlay&)> after;  // what still holds after a second of play
};
void PrintTo(const TurnsBad& c, std::ostream* os) { *os << c.name; }

class TurnsBadTest : public HostilePlay, public ::testing::WithParamInterface<TurnsBad> {};

TEST_P(TurnsBadTest, IsRefusedOnceAndTheGameGoesOn) {
    const TurnsBad& c = GetParam();
    c.spoil(*this);
    const int frames = Time::frameCount;
    Step(60);
    EXPECT_EQ(Time::frameCount, frames + 60);
    EXPECT_EQ(Told(LogLevel::Warning, c.warning, c.context), 1) << Lines();
    EXPECT_EQ(rt.scenes().activeIndex(), 1);
    if (c.after) c.after(*this);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TurnsBadTest,
    ::testing::Values(
        // A growth factor turned huge: the next scale is refused and the ball stays as it was.
        TurnsBad{"ScaleOverTimeFactorHuge", [](HostilePlay& t) { t.On<ScaleOverTime>("Ball")->factor = 1e10f; },
                 "scale (1e+10, 1e+10, 1e+10) refused (each part at most 10000); it stops growing at (1, 1, 1)",
                 "ScaleOverTime on 'Ball'",
                 [](HostilePlay& t) { EXPECT_EQ(t.On<ScaleOverTime>("Ball")->transform()->localScale().x, 1.0f); }},
        // A factor that flips and doubles: stopped as it passes the limit.
        TurnsBad{"ScaleOverTimeFlipsAndDoubles", [](HostilePlay& t) {
                     auto* s = t.On<ScaleOverTime>("Ball");
                     s->factor = -1.5f;
                     s->dampingFactor = -1;
                 }, "refused (each part at most 10000); it stops growing at", "ScaleOverTime on 'Ball'",
                 [](HostilePlay& t) { EXPECT_LE(std::fabs(t.On<ScaleOverTime>("Ball")->transform()->localScale().x), 10000.0f); }},
        // Code scaling a body straight past the physics' range: its collider keeps its shape.
        TurnsBad{"BodyScaledPastThePhysicsRange",
                 [](HostilePlay& t) { t.Obj("Ball")->transform()->setLocalScale({1e12f, 1e12f, 1}); },
                 "shape refused: at scale (1e+12, 1e+12) it has a radius of 5e+11 m", "CircleCollider2D on 'Ball'",
                 [](HostilePlay& t) {
                     auto* body = t.On<Rigidbody2D>("Ball");
                     EXPECT_TRUE(std::isfinite(body->position().x));
                 }},
        TurnsBad{"MassNotANumber", [](HostilePlay& t) { t.On<Rigidbody2D>("Ball")->setMass(kNaN); },
                 "mass nan refused (it must be above 0 and at most 1e+06 kg); keeps", "Rigidbody2D on 'Ball'",
                 [](HostilePlay& t) { EXPECT_TRUE(std::isfinite(t.On<Rigidbody2D>("Ball")->mass)); }},
        TurnsBad{"BodyMovedToNotANumber", [](HostilePlay& t) { t.Obj("Ball")->transform()->setPosition({kNaN, 0, 0}); },
                 "position (nan, 0) refused (outside the physics' range of 100000 m); it stays at (0, 2)",
                 "Rigidbody2D on 'Ball'",
                 [](HostilePlay& t) { EXPECT_EQ(t.Obj("Ball")->transform()->position().y, 2.0f); }},
        TurnsBad{"VelocityNotANumber", [](HostilePlay& t) { t.On<Rigidbody2D>("Ball")->setVelocity({kNaN, 1}); },
                 "velocity (nan, 1) refused; it keeps its velocity", "Rigidbody2D on 'Ball'",
                 [](HostilePlay& t) { EXPECT_TRUE(std::isfinite(t.On<Rigidbody2D>("Ball")->position().x)); }},
        // A camera of no size divided every screen point into not-a-number (and the light's
        // ray fan overflowed on it).
        TurnsBad{"CameraSizeZero", [](HostilePlay& t) { t.On<Camera>("Cam")->orthographicSize = 0; },
                 "orthographicSize 0 refused; the view keeps 12", "Camera on 'Cam'",
                 [](HostilePlay& t) {
                     Vec3 w = t.On<Camera>("Cam")->ScreenToWorldPoint({10, 10, 0});
                     EXPECT_TRUE(std::isfinite(w.x) && std::isfinite(w.y));
                 }},
        TurnsBad{"CameraViewportOfNoSize", [](HostilePlay& t) { t.On<Camera>("Cam")->rect = {0, 0, 0, 0}; },
                 "rect [0, 0, 0, 0] refused; the view keeps [0, 0, 1, 1]", "Camera on 'Cam'", nullptr},
        TurnsBad{"LightCentreNotANumber", [](HostilePlay& t) { t.Obj("Lamp")->transform()->setPosition({kNaN, kNaN, 0}); },
                 "centre (nan, nan) refused (outside 100000 m); the light keeps its last outline", "Light2D on 'Lamp'",
                 nullptr},
        TurnsBad{"LightRangeInfinite",
                 [](HostilePlay& t) { t.On<Light2D>("Lamp")->Range = std::numeric_limits<float>::infinity(); },
                 "Range inf refused (it must lie from 0 to 10000 m); the light keeps its last outline", "Light2D on 'Lamp'",
                 nullptr},
        // 3.5 MB of HUD text took minutes a frame to lay out.
        TurnsBad{"HudTextOfMegabytes", [](HostilePlay& t) { t.On<Text>("Hud")->text = std::string(3500000, 'w'); },
                 "text of 3500000 bytes cut to 10000 (at most 10000 bytes and 200 lines are laid out)", "Text on 'Hud'",
                 [](HostilePlay& t) { EXPECT_EQ(t.On<Text>("Hud")->drawnLength(), 10000u); }},
        TurnsBad{"HudTextOfManyLines", [](HostilePlay& t) { t.On<Text>("Hud")->text = std::string(200000, '\n'); },
                 "text of 200000 bytes cut to 199", "Text on 'Hud'", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// --- what validate foresees ------------------------------------------------------------------

struct Foreseen {
    const char* name;
    const char* objects;  // scene 1's objects
    const char* path;
    const char* message;  // part of it; "" when the level must load
};
void PrintTo(const Foreseen& c, std::ostream* os) { *os << c.name; }

class ForeseenTest : public ::testing::TestWithParam<Foreseen> {};

TEST_P(ForeseenTest, ValidateReportsItAtTheSetting) {
    RegisterGameModules();
    const Foreseen& c = GetParam();
    TempProject project;
    project.WriteScenes({R"({"objects": []})", std::string(R"({"objects": [)") + c.objects + "]}"});
    std::string all;
    bool found = false;
    for (auto& e : ValidateProject(project.root())) {
        all += "\n  " + e.ToString();
        found = found || (e.file.ends_with("scenes/1.json") && e.path == c.path && e.message.find(c.message) != std::string::npos);
    }
    if (std::string(c.message).empty()) EXPECT_EQ(all, "");
    else EXPECT_TRUE(found) << "wanted " << c.path << ": ..." << c.message << "...; got" << all;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ForeseenTest,
    ::testing::Values(
        Foreseen{"ScaleOverTimeHuge", R"({"id": "g", "components": [{"type": "ScaleOverTime", "factor": 1e10}]})",
                 "/objects/0/components/0/factor", "with dampingFactor 0 it takes the scale past 10000 within 0.02 s"},
        Foreseen{"ScaleOverTimeFlipsAndDoubles",
                 R"({"id": "g", "components": [{"type": "ScaleOverTime", "factor": -1.5, "dampingFactor": -1}]})",
                 "/objects/0/components/0/factor", "with dampingFactor -1 it takes the scale past 10000 within 0.12 s"},
        Foreseen{"ScaleOverTimePastTheLimitAfterHalfAMinute",
                 R"({"id": "g", "components": [{"type": "ScaleOverTime", "factor": 1.004}]})",
                 "/objects/0/components/0/factor", "it takes the scale past 10000 within 46.16 s"},
        // Slow growth that stays inside the limits for a minute, and a shrink: both load.
        Foreseen{"ScaleOverTimeSlow", R"({"id": "g", "components": [{"type": "ScaleOverTime", "factor": 1.002}]})", "", ""},
        Foreseen{"ScaleOverTimeGrowthThatDies",
                 R"({"id": "g", "components": [{"type": "ScaleOverTime", "factor": 1.5, "dampingFactor": 0.2}]})", "", ""},
        Foreseen{"ScaleOverTimeShrinks", R"({"id": "g", "components": [{"type": "ScaleOverTime", "factor": 0.5}]})", "", ""},
        // Destroyed, it makes two copies of itself, each of which does the same.
        Foreseen{"SpawnThatCopiesItself",
                 R"({"id": "breeder", "name": "Breeder", "components": [{"type": "InstantiateOnDestroy", "prefab": "breeder"}]})",
                 "/objects/0/components/0/prefab", "is 'Breeder', which holds this spawner: every copy would make copies of itself"},
        Foreseen{"SpawnThatCopiesItsParent",
                 R"({"id": "nest", "name": "Nest", "children": [{"id": "egg", "components": [{"type": "InstantiateOnTap", "prefab": "nest"}]}]})",
                 "/objects/0/children/0/components/0/prefab", "is 'Nest', which holds this spawner"},
        Foreseen{"SpawnOfAnotherObject",
                 R"({"id": "a", "components": [{"type": "InstantiateOnTap", "prefab": "b"}]}, {"id": "b"})", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// --- budgets on totals -------------------------------------------------------------------------

// One level of a throw-away project in a runtime of its own, every module installed headless.
struct OneLevel {
    explicit OneLevel(const std::string& objects) {
        RegisterGameModules();
        project.WriteScenes({R"({"objects": []})", "{\"objects\": [" + objects + "]}"});
        platform = InstallPlatform(rt, PlatformOptions{project.root(), RenderOptions::Headless()});
        rt.scenes().Load(1);
    }
    int Errors(const std::string& part) const {
        int n = 0;
        for (auto& l : log.lines()) n += l.level == LogLevel::Error && l.message.find(part) != std::string::npos;
        return n;
    }
    LogCapture log;
    TempProject project;
    Runtime rt;
    Platform platform;
};

// Lights whose meshes together come to the budget less one, the budget, one past it: the last
// stays dark with one error only in the third.
TEST(Budget, LightMeshesAtTheBudgetAreMadeAndOnePastItStaysDark) {
    const size_t full = static_cast<size_t>(limits::kMaxVertCount);
    const size_t lights = limits::kMaxLightVertsTotal / full;  // 20 full meshes fill the budget
    for (int past : {-1, 0, 1}) {
        std::string objects;
        for (size_t i = 0; i < lights; ++i) {
            size_t verts = full - (i + 1 == lights && past < 0 ? 1 : 0);
            objects += std::string(i ? ", " : "") + R"({"id": "l)" + std::to_string(i) + R"(", "components": [{"type": "Light2D", "MaxVertCount": )" +
                       std::to_string(verts) + "}]}";
        }
        if (past > 0) objects += R"(, {"id": "extra", "name": "Extra", "components": [{"type": "Light2D", "MaxVertCount": 1}]})";
        OneLevel level(objects);
        ASSERT_EQ(level.rt.scenes().activeIndex(), 1);
        level.rt.RunFrames(1);
        size_t held = 0;
        for (GameObject* go : level.rt.objects())
            if (auto* l = go->GetComponent<Light2D>()) held += l->vertBuffer().size();
        EXPECT_LE(held, limits::kMaxLightVertsTotal);
        EXPECT_EQ(level.Errors("stays dark: the lights together would hold more than 2000000 mesh vertices (91 MB)"), past > 0 ? 1 : 0)
            << past;
    }
}

// Particle bursts that together come to the budget less one, the budget, one past it.
TEST(Budget, ParticlesPastTheBudgetOfAllSystemsAreNotMade) {
    const int half = static_cast<int>(limits::kMaxParticlesTotal / 2);
    for (int past : {-1, 0, 1}) {
        auto system = [](int burst) {
            return R"({"type": "ParticleSystem", "startLifetime": 100, "maxParticles": )" + std::to_string(burst) +
                   R"(, "burstCount": )" + std::to_string(burst) + "}";
        };
        std::string objects = R"({"id": "a", "components": [)" + system(half) + R"(]}, {"id": "b", "components": [)" +
                              system(half + past) + "]}";
        OneLevel level(objects);
        ASSERT_EQ(level.rt.scenes().activeIndex(), 1);
        level.rt.RunFrames(2);
        int total = 0;
        for (GameObject* go : level.rt.objects())
            if (auto* ps = go->GetComponent<ParticleSystem>()) total += ps->particleCount();
        EXPECT_EQ(total, std::min(2 * half + past, 2 * half)) << past;
        EXPECT_EQ(level.Errors("particles not made: the particle systems together hold 200000 (the budget)"), past > 0 ? 1 : 0) << past;
    }
}

// Copies made while a level runs: at the frame's budget less one and at it all are made; one
// past it is not, with one error, and the next frame makes copies again. The level's budget
// works the same over many frames and starts again when a level loads.
TEST(Budget, CopiesPastTheFrameAndLevelBudgetsAreNotMade) {
    OneLevel level(R"({"id": "seed", "name": "Seed"})");
    Runtime& rt = level.rt;
    auto Step = [&](int n) { rt.RunFrames(n); };
    auto Errors = [&](const std::string& part) { return level.Errors(part); };
    GameObject* seed = rt.Find("Seed");
    ASSERT_NE(seed, nullptr);
    auto make = [&](size_t n) {
        size_t made = 0;
        for (size_t i = 0; i < n; ++i) made += rt.Instantiate(seed) != nullptr;
        return made;
    };
    const size_t frame = limits::kMaxObjectsMadePerFrame;
    Step(1);
    EXPECT_EQ(make(frame - 1), frame - 1);
    EXPECT_EQ(make(1), 1u);  // the budget itself
    EXPECT_EQ(make(1), 0u);  // one past it
    EXPECT_EQ(Errors("'Seed' (1 objects) is not copied: more than 500 objects made in one frame"), 1);
    Step(1);
    EXPECT_EQ(make(frame), frame);
    size_t made = 2 * frame;
    while (made + frame <= limits::kMaxObjectsMadePerLevel) {
        Step(1);
        made += make(frame);
    }
    Step(1);
    EXPECT_EQ(make(limits::kMaxObjectsMadePerLevel - made), limits::kMaxObjectsMadePerLevel - made);
    EXPECT_EQ(make(1), 0u);
    EXPECT_EQ(Errors("'Seed' (1 objects) is not copied: more than 20000 objects made since the level loaded"), 1);
    rt.scenes().Load(1);
    Step(1);
    seed = rt.Find("Seed");
    ASSERT_NE(seed, nullptr);
    EXPECT_NE(rt.Instantiate(seed), nullptr);
}

// A lost shot on the shipped level 1: the projectile is drawn by two renderers, and each
// reported leaving the view, so the level was reloaded twice ("Load Scene in progress"). Now the
// object leaves the view once: one reload, no warning.
TEST(LostShot, IsReportedOnceWithOneReload) {
    SessionOptions so;
    so.assets = GLINT_ASSETS_DIR;
    so.initialPrefs = {{"HIGHEST_LEVEL_COMPLETED", 1}, {"LEVEL_001_COMPLETE", 1}};
    so.introCards = false;
    Session session(so);
    ASSERT_TRUE(session.ok());
    auto script = std::make_shared<ScriptedInput>();
    session.platform().input->SetSource(script);
    LogCapture log;
    ASSERT_TRUE(session.Start(1));
    Runtime& rt = session.runtime();
    for (int i = 0; i < 30; ++i) session.Frame();
    auto* launcher = rt.FindFirst<LauncherBehavior>();
    ASSERT_NE(launcher, nullptr);
    const Vec3 at = launcher->transform()->position();
    const int loads = rt.scenes().loadCount();
    int f = script->frame() + 5;
    script->Down(f, 0, {at.x + 0.01f, at.y - 3}, PointSpace::World).Up(f + 2, 0);  // straight down, out of the view
    for (int i = 0; i < 600 && rt.scenes().loadCount() == loads; ++i) session.Frame();
    ASSERT_EQ(rt.scenes().loadCount(), loads + 1) << "the lost shot did not reload the level";
    for (int i = 0; i < 120; ++i) session.Frame();
    EXPECT_EQ(rt.scenes().loadCount(), loads + 1) << "the level was reloaded again";
    for (auto& l : log.lines()) {
        EXPECT_EQ(l.message.find("Load Scene in progress"), std::string::npos) << l.message;
        EXPECT_NE(l.level, LogLevel::Error) << l.message << " (" << l.context << ")";
    }
}

}  // namespace
