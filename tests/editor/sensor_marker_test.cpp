// A selected light sensor shows the author which lights light it now (a line to each) and its
// radius; a light behind a box, or off, draws no line.
#include <gtest/gtest.h>

#include <cmath>

#include "app/editor.h"
#include "editor/editor_view.h"
#include "editor_fixture.h"
#include "platform/scene/log.h"

using namespace glint;
using namespace glint::test;

TEST_F(EditorFixture, ASelectedSensorDrawsALineToEachLightThatLightsIt) {
    project.Write("scenes/001.json", R"({
 "name": "Sensor",
 "objects": [
  {"id": "camera", "template": "camera"},
  {"id": "near", "position": [-3, 0], "components": [{"type": "Light2D", "Range": 6}]},
  {"id": "hidden", "position": [3, 0], "components": [{"type": "Light2D", "Range": 6}]},
  {"id": "off", "position": [0, 3], "active": false, "components": [{"type": "Light2D", "Range": 6}]},
  {"id": "box", "position": [1.5, 0], "components": [{"type": "BoxCollider2D", "size": [0.5, 2]}]},
  {"id": "eye", "position": [0, 0], "components": [{"type": "LightSensor", "radius": 0.4}]}
 ]
})");
    LogCapture log;
    EditorApp app(EditorOptions("eye"), nullptr);
    ASSERT_TRUE(app.ok()) << app.error();
    app.Frame(1.0f / 60, 720, 1280);
    app.Frame(1.0f / 60, 720, 1280);
    int toNear = 0, others = 0, rim = 0;
    for (const GizmoLine& g : app.view().lastGizmos) {
        if (std::fabs(g.color.r - 1) > 0.01f || std::fabs(g.color.g - 0.85f) > 0.01f) continue;  // another marker
        if (g.a.magnitude() < 1e-4f && (g.b - Vec2{-3, 0}).magnitude() < 1e-4f) ++toNear;
        else if (std::fabs(g.a.magnitude() - 0.4f) < 1e-3f) ++rim;
        else ++others;
    }
    EXPECT_EQ(toNear, 1);
    EXPECT_EQ(others, 0);  // no line to the light behind the box, nor to the one switched off
    EXPECT_GT(rim, 8);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}
