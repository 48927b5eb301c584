#pragma once
// Behaviour tests load small scenes through the level loader into a runtime with every platform
// module, with no gravity and one 1/50 s physics step per frame.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "behaviours/module.h"
#include "platform/data/level_data.h"
#include "platform/setup/platform_setup.h"
#include "platform/input/input_system.h"
#include "platform/input/scripted_input.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/scene/log.h"
#include "platform/scene/registry.h"
#include "platform/scene/runtime.h"
#include "platform/scene/time.h"
#include "platform/scene/transform.h"
#include "support/temp_project.h"

namespace glint::test {

// Counts the moments its object sees and the "OnTargetEnabled" messages it receives.
class MomentProbe : public Component {
public:
    int triggerEnters = 0, triggerExits = 0, contactBegins = 0, targetEnabled = 0;
    void OnTriggerEnter(Collider2D*) override { ++triggerEnters; }
    void OnTriggerExit(Collider2D*) override { ++triggerExits; }
    void OnContactBegin(const Collision2D&) override { ++contactBegins; }
    void OnTargetEnabled(GameObject*) { ++targetEnabled; }
};

// A dynamic ball without gravity, far to the right of the origin.
inline std::string Ball(const std::string& id, const std::string& extra = "", const std::string& where = "[6, 0]") {
    return R"({"id": ")" + id + R"(", "position": )" + where + R"(, "components": [
      {"type": "Rigidbody2D", "gravityScale": 0}, {"type": "CircleCollider2D", "radius": 0.25, "material": "Bouncy"})" +
           (extra.empty() ? "" : ", " + extra) + "]}";
}

// A 2x2 box at the origin carrying `components`.
inline std::string Box(const std::string& id, const std::string& components, bool trigger,
                       const std::string& children = "") {
    return R"({"id": ")" + id + R"(", "components": [{"type": "BoxCollider2D", "size": [2, 2], "material": "Bouncy", "isTrigger": )" +
           (trigger ? "true" : "false") + "}" + (components.empty() ? "" : ", " + components) + "]" +
           (children.empty() ? "" : R"(, "children": [)" + children + "]") + "}";
}

inline std::string Scene(const std::vector<std::string>& objects) {
    std::string s = R"({"objects": [)";
    for (size_t i = 0; i < objects.size(); ++i) s += (i ? ", " : "") + objects[i];
    return s + "]}";
}

constexpr const char* kCamera =
    R"({"id": "camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera", "orthographicSize": 10}]})";
constexpr const char* kSpark = R"({"id": "spark", "name": "Spark"})";

class BehavioursTest : public ::testing::Test {
protected:
    static constexpr float kStep = 0.02f;

    void SetUp() override {
        RegisterBehavioursModule();
        auto& reg = ComponentRegistry::Global();
        if (!reg.Has<MomentProbe>())
            reg.Add<MomentProbe>("MomentProbe").receiver("OnTargetEnabled", &MomentProbe::OnTargetEnabled);
        project.WriteTemplate("spark", kSpark);
    }

    // Writes the scenes, installs the platform and loads scene 0 (its first frame not yet run).
    void Open(const std::vector<std::string>& scenes) {
        project.WriteScenes(scenes, R"("tags": ["MainCamera", "Player"], "physics": {"gravity": [0, 0], "fixedDeltaTime": 0.02})");
        platform = InstallPlatform(rt, PlatformOptions{project.root(), {}, false});
        ASSERT_NE(platform.data, nullptr);
        rt.scenes().Load(0);
        ASSERT_EQ(rt.scenes().activeIndex(), 0) << (log.lines().empty() ? "" : log.lines().back().message);
    }
    void Step(int frames = 1) { rt.RunFrames(frames, kStep); }

    ScriptedInput& Input() {
        if (!script) {
            script = std::make_shared<ScriptedInput>();
            platform.input->SetSource(script);
        }
        return *script;
    }

    // Also finds inactive objects.
    GameObject* Object(const std::string& name) const {
        for (GameObject* go : rt.objects())
            if (go->name() == name) return go;
        return nullptr;
    }
    int Count(const std::string& name) const {
        int n = 0;
        for (GameObject* go : rt.objects()) n += go->name() == name;
        return n;
    }
    template <class T>
    T* Get(const std::string& name) const {
        GameObject* go = Object(name);
        return go ? go->GetComponent<T>() : nullptr;
    }
    // Teleports a body; the physics picks the move up at its next step.
    void MoveTo(const std::string& name, Vec2 p) {
        Object(name)->transform()->setPosition(p);
        Step(2);
    }
    std::string Errors() const {
        std::string s;
        for (auto& l : log.lines())
            if (l.level == LogLevel::Error) s += l.context + ": " + l.message + "\n";
        return s;
    }

    TempProject project;
    LogCapture log;
    Runtime rt;
    Platform platform;
    std::shared_ptr<ScriptedInput> script;
};

inline void ExpectNear(Vec3 a, Vec3 b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

}  // namespace glint::test
