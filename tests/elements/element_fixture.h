#pragma once
// Level-element tests run every platform module headless through the level loader with a
// scripted finger. The camera sees 18 x 32 world units around the origin at 40 pixels per
// unit on the 720 x 1280 test screen, and its Physics2DRaycaster makes scene colliders count
// as hits under the finger.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "behaviours/module.h"
#include "core/module.h"
#include "elements/module.h"
#include "platform/setup/platform_setup.h"
#include "platform/input/input_system.h"
#include "platform/input/scripted_input.h"
#include "platform/render/screen.h"
#include "platform/scene/log.h"
#include "platform/scene/registry.h"
#include "platform/scene/runtime.h"
#include "platform/scene/time.h"
#include "platform/scene/transform.h"
#include "support/scene_fixture.h"

namespace glint::test {

inline constexpr const char* kElementProject =
    R"("layers": ["Default", null, null, null, null, null, null, null, "Projectile White", "Projectile Cyan",)"
    R"( "Projectile Magenta", "Projectile Yellow", "Shadow Caster", "Moving"],)"
    R"( "tags": ["MainCamera"], "physics": {"gravity": [0, 0]})";

inline constexpr const char* kElementStage = R"(
  {"id": "camera", "name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
   "components": [{"type": "Camera", "orthographicSize": 16}, {"type": "Physics2DRaycaster"}]},
  {"id": "events", "name": "EventSystem", "components": [{"type": "EventSystem"}]})";

inline constexpr float kPixelsPerUnit = 40;
// Screen pixels of a world point (the camera looks at the origin).
inline Vec2 ScreenOf(Vec2 world) { return {360 + world.x * kPixelsPerUnit, 640 + world.y * kPixelsPerUnit}; }

// Counts "OnTap" wherever it sits.
class ElementProbe : public Component {
public:
    int taps = 0;
    void OnTap() { ++taps; }
};

inline void RegisterForElementTests() {
    RegisterCoreModule();
    RegisterBehavioursModule();
    RegisterElementsModule();
    auto& reg = ComponentRegistry::Global();
    if (reg.Has<ElementProbe>()) return;
    reg.Add<ElementProbe>("ElementProbe").receiver("OnTap", &ElementProbe::OnTap);
}

class ElementFixture : public SceneFixture {
protected:
    void SetUp() override {
        Screen::Set(720, 1280);
        RegisterForElementTests();
    }
    void TearDown() override { Time::timeScale = 1; }

    // Writes the stage plus `objects` (a JSON list body) as scene 0 and loads it; the first
    // frame stepped afterwards is the script's frame 1.
    void Open(const std::string& objects, bool editMode = false) {
        OpenProject({std::string(R"({"objects": [)") + kElementStage + ",\n" + objects + "]}"}, kElementProject, 0,
                    editMode);
    }

    Transform* At(const std::string& name) const {
        GameObject* go = Object(name);
        EXPECT_NE(go, nullptr) << name;
        return go ? go->transform() : nullptr;
    }
    int Layer(const char* name) { return rt.project().LayerIndex(name); }
};

// Angles compared on the circle, since transforms read back in 0..360.
inline ::testing::AssertionResult SameAngle(float actual, float expected, float tolerance = 1e-3f) {
    float d = mathf::DeltaAngle(expected, actual);
    if (std::fabs(d) < tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not " << expected << " (off by " << d << ")";
}
inline ::testing::AssertionResult Near(Vec3 a, Vec3 b, float tolerance = 1e-3f) {
    if (Vec3::Distance(a, b) < tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not (" << b.x << ", "
                                         << b.y << ", " << b.z << ")";
}

}  // namespace glint::test
