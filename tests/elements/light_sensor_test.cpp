// Light sensors read the fan each light draws: lit inside it (its edge included), dark in a
// shadow, with the light off or facing away, or in a colour the sensor refuses; live sensors
// follow the light, latched ones keep their first light; their event lists run on each change.
#include <functional>
#include <string>

#include "elements/light_sensor.h"
#include "element_fixture.h"
#include "lighting/light2d.h"
#include "platform/render/draw_list.h"
#include "platform/render/sprite_renderer.h"
#include "platform/data/level_data.h"
#include "support/temp_project.h"

namespace glint::test {
namespace {

// A point light of range 5 at the origin and a 1 x 1 box at (2, 0): its shadow is the wedge
// beyond x = 1.5 between the lines y = +-x/3.
std::string Stage(const std::string& lamp, const std::string& sensor, const std::string& extra = "") {
    // The arguments are fragments, not whole JSON values. lamp continues the Light2D settings and
    // extra continues the object list, so both start with a comma when not empty. sensor begins
    // with the position and stops inside its open LightSensor component, which the closing
    // brackets here complete. The wedge's slope comes from the box's near corners at (1.5, 0.5)
    // and (1.5, -0.5).
    return R"({"id": "lamp", "name": "Lamp", "components": [{"type": "Light2D", "Range": 5)" + lamp + R"(}]},
      {"id": "box", "name": "Box", "position": [2, 0], "components": [{"type": "BoxCollider2D", "size": [1, 1]}]},
      {"id": "gate", "name": "Gate", "active": false},
      {"id": "sensor", "name": "Sensor", "position": )" + sensor + R"(}]})" + extra;
}
// Appended to an open sensor fragment, hence the leading comma. The gate starts inactive, so its
// active state tells which of the two lists ran last.
const char* kEvents = R"(, "onLit": [{"do": "activate", "target": "gate"}], "onDark": [{"do": "deactivate", "target": "gate"}])";

// Both helpers look the component up on each call instead of keeping a pointer, so they stay right
// when a test opens another level.
class LightSensorTest : public ElementFixture {
protected:
    LightSensor* Sensor() { return Get<LightSensor>("Sensor"); }
    Light2D* Lamp() { return Get<Light2D>("Lamp"); }
};

// Each case opens its own level, lets it settle, applies one change and lets it settle again. The
// state and the gate are then compared separately, since a sensor can be dark without its onDark
// list having run.
TEST_F(LightSensorTest, ReadsTheDrawnFan) {
    using State = LightSensor::State;
    struct Case {
        const char* what;
        std::string lamp;    // more Light2D settings
        std::string sensor;  // position, then more LightSensor settings
        std::function<void()> then;  // after the first frames, before the last
        State expected;
        // Follows from the event lists, not from the state alone: a sensor disabled while lit
        // reads Dark but leaves the gate active.
        bool gateActive;
    };
    // Stands in for cases with no change, because calling an empty std::function would throw.
    auto none = [] {};
    // The positions follow from the stage. At x = 4 the shadow's edge is at y = 4/3, so a circle
    // at (4, 1.6) with radius 0.4 straddles it, its centre being about 0.25 from the edge line.
    // The circle at (-2, 2) reaches about 3.23 from the lamp, clear of both range and shadow.
    // Moving the lamp to (0, -4) puts (0, 3) 7 units away, beyond the range of 5. A 90 degree spot
    // reaches 45 degrees to either side of straight up.
    const Case cases[] = {
        {"inside", "", R"([0, 3], "components": [{"type": "LightSensor")", none, State::Lit, true},
        {"in the box's shadow", "", R"([4, 0], "components": [{"type": "LightSensor")", none, State::Dark, false},
        {"beyond the range", "", R"([0, 5.2], "components": [{"type": "LightSensor")", none, State::Dark, false},
        {"on the box's lit face", "", R"([1.5, 0], "components": [{"type": "LightSensor")", none, State::Lit, true},
        {"just inside the box", "", R"([1.52, 0], "components": [{"type": "LightSensor")", none, State::Dark, false},
        {"on a vertex of the fan", "", R"([0, -5], "components": [{"type": "LightSensor")", none, State::Lit, true},
        {"light switched off", "", R"([0, 3], "components": [{"type": "LightSensor")",
         [this] { Object("Lamp")->SetActive(false); }, State::Dark, false},
        {"light's angle 0", "", R"([0, 3], "components": [{"type": "LightSensor")",
         [this] { Lamp()->Angle = 0; }, State::Dark, false},
        {"light moved away", "", R"([0, 3], "components": [{"type": "LightSensor")",
         [this] { At("Lamp")->setPosition({0, -4, 0}); }, State::Dark, false},
        {"light moved so the box no longer shades", "", R"([4, 0], "components": [{"type": "LightSensor")",
         [this] { At("Lamp")->setPosition({4, 3, 0}); }, State::Lit, true},
        {"spot light facing it", R"(, "Angle": 90)", R"([0, 3], "components": [{"type": "LightSensor")", none,
         State::Lit, true},
        {"spot light facing away", R"(, "Angle": 90)", R"([0, -3], "components": [{"type": "LightSensor")", none,
         State::Dark, false},
        {"spot light turned away", R"(, "Angle": 90)", R"([0, 3], "components": [{"type": "LightSensor")",
         [this] { At("Lamp")->setEulerAngles({0, 0, 180}); }, State::Dark, false},
        {"cyan light, cyan sensor", R"(, "LightColor": [0.1, 1, 0.9])",
         R"([0, 3], "components": [{"type": "LightSensor", "accepts": "Cyan")", none, State::Lit, true},
        {"cyan light, magenta sensor", R"(, "LightColor": [0.1, 1, 0.9])",
         R"([0, 3], "components": [{"type": "LightSensor", "accepts": "Magenta")", none, State::Dark, false},
        {"cyan light, white sensor", R"(, "LightColor": [0.1, 1, 0.9])",
         R"([0, 3], "components": [{"type": "LightSensor", "accepts": "White")", none, State::Dark, false},
        {"white light, white sensor", "", R"([0, 3], "components": [{"type": "LightSensor", "accepts": "White")",
         none, State::Lit, true},
        {"light of intensity 0", R"(, "Intensity": 0)", R"([0, 3], "components": [{"type": "LightSensor")", none,
         State::Dark, false},
        {"live, then the light goes", "", R"([0, 3], "components": [{"type": "LightSensor", "mode": "Live")",
         [this] {
             // Confirms the sensor was lit first, so the final Dark is a real change and not a
             // sensor that never saw the light.
             Step(2);
             EXPECT_EQ(Sensor()->state(), State::Lit);
             Object("Lamp")->SetActive(false);
         },
         State::Dark, false},
        {"latched, then the light goes", "", R"([0, 3], "components": [{"type": "LightSensor", "mode": "Latched")",
         [this] {
             // The sensor has had its first light by now. Switching the lamp off must leave it
             // Latched, with the gate still active because onDark did not run.
             Step(2);
             Object("Lamp")->SetActive(false);
         },
         State::Latched, true},
        {"sensor disabled", "", R"([0, 3], "components": [{"type": "LightSensor", "enabled": false)", none,
         State::Dark, false},
        {"sensor disabled while lit", "", R"([0, 3], "components": [{"type": "LightSensor")",
         [this] {
             // Disabling drops the state to Dark without running onDark, so the gate stays as
             // onLit left it.
             Step(2);
             Sensor()->setEnabled(false);
         },
         State::Dark, true},
        {"circle half in shadow, any of it", "", R"([4, 1.6], "components": [{"type": "LightSensor", "radius": 0.4)",
         none, State::Lit, true},
        {"circle half in shadow, all of it", "",
         R"([4, 1.6], "components": [{"type": "LightSensor", "radius": 0.4, "coverage": "All")", none, State::Dark,
         false},
        {"circle wholly lit, all of it", "",
         R"([-2, 2], "components": [{"type": "LightSensor", "radius": 0.4, "coverage": "All")", none, State::Lit,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The events go on the end of the sensor's settings while its component is still open;
        // Stage then closes it.
        Open(Stage(c.lamp, c.sensor + kEvents));
        ASSERT_EQ(Errors(), "");
        Step(2);
        c.then();
        Step(2);
        // Guards the dereference below, so a missing sensor fails the case instead of crashing the
        // run.
        ASSERT_NE(Sensor(), nullptr);
        EXPECT_EQ(Sensor()->state(), c.expected);
        EXPECT_EQ(Object("Gate")->activeSelf(), c.gateActive);
        EXPECT_EQ(Errors(), "");
    }
}

// The key search finds the same answer as testing every drawn triangle, over a grid of points
// around turned, scaled, spot and point lights among several boxes.
TEST_F(LightSensorTest, KeySearchAgreesWithEveryTriangle) {
    // The lamp is both off the origin and turned, so a search that mixed up world and local
    // coordinates would disagree with the triangles at once.
    Open(R"({"id": "lamp", "name": "Lamp", "position": [0.3, -0.2], "rotation": 30, "components": [{"type": "Light2D", "Range": 5}]},
      {"id": "b1", "position": [2, 0.5], "rotation": 20, "components": [{"type": "BoxCollider2D", "size": [1, 0.6]}]},
      {"id": "b2", "position": [-1.5, 2], "components": [{"type": "BoxCollider2D", "size": [0.4, 1.5]}]},
      {"id": "b3", "position": [0.5, -2.5], "components": [{"type": "CircleCollider2D", "radius": 0.5}]})");
    Light2D* lamp = Lamp();
    // The slow reference answer: walks each pair of neighbouring ray hits, forms the triangle they
    // make with the lamp's centre, and asks whether the point lies in any of them.
    auto brute = [&](Vec2 w) {
        // Read afresh on each call, since the hits change with every setup.
        const auto& h = lamp->raycastHits();
        const Affine2D f = Affine2D::Of(*lamp->transform());
        // Written as k + 1 < size so that an empty list does not wrap the unsigned count round.
        for (size_t k = 0; k + 1 < h.size(); ++k) {
            // On a spot light the hit at maxAngle is the last edge of the fan, so a pair starting
            // there bounds no lit triangle. A full circle has no such end and keeps every pair.
            if (lamp->Angle != 360.0f && Light2D::CloseEnough(h[k].angle, lamp->maxAngle(), 0.001f)) continue;
            // Hits are stored relative to the lamp, so they go through its transform to be
            // compared with a world point.
            Vec2 a = f.Apply(h[k].point), b = f.Apply(h[k + 1].point), o = f.Apply(Vec2{0, 0});
            // The sign tells on which side of the line from u to v the point lies: for u = (0, 0)
            // and v = (1, 0), the point (0, 1) gives 1 and (0, -1) gives -1.
            auto cr = [](Vec2 u, Vec2 v, Vec2 p) { return (v.x - u.x) * (p.y - u.y) - (v.y - u.y) * (p.x - u.x); };
            float c1 = cr(o, a, w), c2 = cr(a, b, w), c3 = cr(b, o, w);
            // Inside means on the same side of all three edges. Both signs are accepted so the
            // winding does not matter, and zero counts, which makes the edge itself lit.
            if ((c1 <= 0 && c2 <= 0 && c3 <= 0) || (c1 >= 0 && c2 >= 0 && c3 >= 0)) return true;
        }
        return false;
    };
    // The setups build on each other in this order: the angle is never put back to a full circle,
    // so "point" has to come first, and the scaled lamp is still a spot.
    for (const char* setup : {"point", "spot", "scaled spot"}) {
        SCOPED_TRACE(setup);
        if (std::string(setup) != "point") lamp->Angle = 200;
        if (std::string(setup) == "scaled spot") At("Lamp")->setLocalScale({1.5f, 1.5f, 1});
        // Lets the light take up the new angle or scale before its hits are read.
        Step(2);
        int lit = 0, differ = 0;
        // Steps of 0.137 from -5.5 to 5.5 give 81 values on each axis, 6561 points in all.
        for (float y = -5.5f; y <= 5.5f; y += 0.137f)
            for (float x = -5.5f; x <= 5.5f; x += 0.137f) {
                const bool sensed = LightSensor::InOutline(*lamp, Vec2{x, y});
                lit += sensed;
                differ += sensed != brute(Vec2{x, y});
            }
        // Without this, a search and a reference that both called every point dark would agree
        // perfectly.
        EXPECT_GT(lit, 1000);
        EXPECT_LE(differ, 2);  // points within a hair of an edge may fall either way
    }
}

// Each change of state runs its list once; a live sensor runs onLit again when the light returns.
TEST_F(LightSensorTest, EventListsRunOncePerChange) {
    // Both actions are relative, which makes repeats visible: each run of onLit adds 90 degrees to
    // the rotor and each run of onDark adds 2 to the door's height.
    Open(Stage("", R"([0, 3], "components": [{"type": "LightSensor", "onLit": [{"do": "rotate", "target": "rotor", "angle": 90}], "onDark": [{"do": "translate", "target": "door", "offset": [0, 2], "duration": 0.1}])",
               R"(, {"id": "rotor", "name": "Rotor", "components": [{"type": "RotationTransitioner", "duration": 0.1}]},
                  {"id": "door", "name": "Door", "components": [{"type": "TranslationTransitioner"}]})"));
    ASSERT_EQ(Errors(), "");
    // Far longer than the 0.1 s turn. Had onLit run on every lit frame, the rotor would be past 90
    // by now.
    Step(30);
    EXPECT_NEAR(At("Rotor")->eulerAngles().z, 90, 0.01);
    Object("Lamp")->SetActive(false);
    Step(60);
    EXPECT_NEAR(At("Door")->position().y, 2, 0.01);
    Object("Lamp")->SetActive(true);
    Step(30);
    // 90 + 90: the list ran a second time when the light came back. The door still at 2 shows that
    // onDark ran only for the one change to dark.
    EXPECT_NEAR(At("Rotor")->eulerAngles().z, 180, 0.01);
    EXPECT_NEAR(At("Door")->position().y, 2, 0.01);
    EXPECT_EQ(Errors(), "");
}

// A level with no light: one warning, and the sensor stays dark.
TEST_F(LightSensorTest, NoLightWarnsOnceAndStaysDark) {
    // There is no Light2D at all here, so the inactive gate would reveal an onLit list that ran by
    // mistake.
    Open(R"({"id": "gate", "name": "Gate", "active": false},
            {"id": "sensor", "name": "Sensor", "components": [{"type": "LightSensor", "onLit": [{"do": "activate", "target": "gate"}]}]})");
    Step(10);
    // Ten frames have passed, so a count of one also shows that the warning is not repeated each
    // frame.
    EXPECT_EQ(Warnings("no light in the level: the sensor stays dark"), 1);
    EXPECT_EQ(Sensor()->state(), LightSensor::State::Dark);
    EXPECT_FALSE(Object("Gate")->activeSelf());
}

// A level whose only lamp starts switched off has a light: no warning, and the lamp lights the
// sensor once it is switched on.
TEST_F(LightSensorTest, ALampThatStartsOffIsNoMissingLight) {
    Open(R"({"id": "lamp", "name": "Lamp", "active": false, "components": [{"type": "Light2D", "Range": 5}]},
            {"id": "sensor", "name": "Sensor", "position": [0, 3], "components": [{"type": "LightSensor"}]})");
    Step(10);
    // An inactive lamp must still count as a light in the level, even though it lights nothing
    // yet.
    EXPECT_EQ(Warnings("no light in the level: the sensor stays dark"), 0);
    EXPECT_EQ(Sensor()->state(), LightSensor::State::Dark);
    // The sensor has been running without light for ten frames and must still pick up a lamp that
    // becomes active later.
    Object("Lamp")->SetActive(true);
    Step(5);
    EXPECT_EQ(Sensor()->state(), LightSensor::State::Lit);
}

// A target destroyed in play: the action is skipped with one warning, nothing else changes.
TEST_F(LightSensorTest, GoneTargetWarnsOnce) {
    Open(Stage("", std::string(R"([0, 3], "components": [{"type": "LightSensor")") + kEvents));
    // Destroyed before the first frame, so the target is already gone when onLit first runs. The
    // lamp then goes off and on again, which gives three runs of a list against the same missing
    // target.
    rt.Destroy(Object("Gate"));
    Step(2);
    Object("Lamp")->SetActive(false);
    Step(2);
    Object("Lamp")->SetActive(true);
    Step(2);
    int warnings = 0;
    // Each match adds 1, as the comparison converts to an int. Only warnings whose text contains
    // "skipped" count, so other log lines do not disturb the total.
    for (auto& l : log.lines()) warnings += l.level == LogLevel::Warning && l.message.find("skipped") != std::string::npos;
    EXPECT_EQ(warnings, 1);
    // The sensor's own state goes on following the light though its actions have no target.
    EXPECT_EQ(Sensor()->state(), LightSensor::State::Lit);
}

// A tap on the switch turns its lamp off, the next on again; the sensor follows, and the ring
// shows the lamp's state.
TEST_F(LightSensorTest, ASwitchTurnsItsLampOffAndOn) {
    Open(Stage("", std::string(R"([0, 3], "components": [{"type": "LightSensor")") + kEvents,
               R"(, {"id": "switch", "name": "Switch", "position": [-5, -5], "components": [
                     {"type": "CircleCollider2D", "radius": 1, "isTrigger": true},
                     {"type": "SpriteRenderer", "sprite": "ring"},
                     {"type": "LightSwitch", "target": "lamp", "onColor": [1, 1, 0], "offColor": [0.5, 0.5, 0.5]}]})"));
    ASSERT_EQ(Errors(), "");
    // The checks come after 3, 8 and 18 frames: before the first tap at frame 5, between the taps,
    // and after the second at frame 15.
    script->Tap(5, ScreenOf({-5, -5})).Tap(15, ScreenOf({-5, -5}));
    Step(3);
    EXPECT_EQ(Sensor()->state(), LightSensor::State::Lit);
    // Blue is enough to tell the colours apart, being 0 in onColor and 0.5 in offColor.
    EXPECT_FLOAT_EQ(Get<SpriteRenderer>("Switch")->color.b, 0);
    Step(5);
    EXPECT_FALSE(Object("Lamp")->activeSelf());
    EXPECT_EQ(Sensor()->state(), LightSensor::State::Dark);
    EXPECT_FLOAT_EQ(Get<SpriteRenderer>("Switch")->color.b, 0.5f);
    Step(10);
    EXPECT_TRUE(Object("Lamp")->activeSelf());
    EXPECT_EQ(Sensor()->state(), LightSensor::State::Lit);
    // onDark closed the gate when the lamp went out, so an active gate shows that onLit ran again.
    EXPECT_TRUE(Object("Gate")->activeSelf());
    EXPECT_EQ(Errors(), "");
}

// A switch inside the lamp it turns off would go out with it: a load error.
TEST(LightSwitchLimits, ASwitchInsideItsLampIsALevelError) {
    // A plain TEST has no ElementFixture behind it, so the set-up call is made here, before the
    // project is validated.
    RegisterForElementTests();
    TempProject project;
    project.WriteScenes({R"({"objects": [{"id": "lamp", "components": [{"type": "Light2D"}], "children": [
        {"id": "switch", "components": [{"type": "CircleCollider2D", "radius": 1, "isTrigger": true},
                                        {"type": "LightSwitch", "target": "lamp"}]}]}]})"});
    LogCapture log;
    auto errors = ValidateProject(project.root());
    // Asserted first because the lines below index errors[0].
    ASSERT_EQ(errors.size(), 1u);
    // The path follows the nesting: first object, its first child, that child's second component,
    // since the collider comes before the switch, and the key at fault.
    EXPECT_EQ(errors[0].path, "/objects/0/children/0/components/1/target");
    EXPECT_NE(errors[0].message.find("go out with the lamp"), std::string::npos) << errors[0].message;
}

// What level data may not give a sensor: each is a load error naming the file and JSON path.
TEST(LightSensorLimits, BadSettingsAreLevelErrors) {
    RegisterForElementTests();
    // settings is a single key and value spliced into the sensor. path is the start of the
    // reported path below that component, and message is a piece of the text, so neither has to
    // match in full.
    struct Case {
        const char* settings;
        const char* path;
        const char* message;
    };
    // The gate in the level exists but has no AudioSource, so the sound action fails for that
    // reason and not for an unknown target. "nowhere" is the one id here that names no object.
    for (const Case& c : {
             Case{R"("radius": -1)", "/radius", "from 0 to 10000"},
             Case{R"("radius": 20000)", "/radius", "from 0 to 10000"},
             Case{R"("accepts": "Purple")", "/accepts", "expected one of Any, White, Cyan, Magenta, Yellow"},
             Case{R"("mode": "Sometimes")", "/mode", "expected one of Live, Latched"},
             Case{R"("onLit": [{"do": "activate", "target": "nowhere"}])", "/onLit", "nowhere"},
             Case{R"("onLit": [{"do": "activate"}])", "/onLit/0", "must name an object"},
             Case{R"("onDark": [{"do": "explode", "target": "gate"}])", "/onDark", "activate"},
             Case{R"("onDark": [{"do": "sound", "target": "gate"}])", "/onDark/0", "no AudioSource"},
             Case{R"("onLit": [{"target": "gate"}])", "/onLit", "do: missing"},
             Case{R"("onLit": [{"do": "rotate", "target": "gate", "spin": 3}])", "/onLit", "unknown key 'spin'"},
         }) {
        SCOPED_TRACE(c.settings);
        TempProject project;
        // The gate is object 0 and the sensor object 1 with a single component, which fixes the
        // /objects/1/components/0 prefix expected below.
        project.WriteScenes({std::string(R"({"objects": [{"id": "gate"}, {"id": "s", "components": [{"type": "LightSensor", )") +
                             c.settings + "}]}]}"});
        LogCapture log;
        auto errors = ValidateProject(project.root());
        // Exactly one error: a bad setting must not set off further complaints about the same
        // sensor.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].file.find("scenes/0.json"), std::string::npos);
        // rfind with position 0 can only match at the very start, so this is a prefix test:
        // "/onLit" also accepts a longer path such as "/onLit/0/target".
        EXPECT_EQ(errors[0].path.rfind(std::string("/objects/1/components/0") + c.path, 0), 0u) << errors[0].path;
        EXPECT_NE(errors[0].message.find(c.message), std::string::npos) << errors[0].message;
    }
}

}  // namespace
}  // namespace glint::test
