#pragma once
// Lights in a headless runtime with physics. Includes neither the collider nor the mesh headers
// (they cannot share a translation unit), so either kind of test can use it.
#include <gtest/gtest.h>

#include <string>

#include "lighting/light2d.h"
#include "lighting/module.h"
#include "platform/scene/log.h"
#include "platform/scene/registry.h"
#include "platform/scene/runtime.h"
#include "platform/scene/transform.h"

namespace glint {
class PhysicsWorld;
PhysicsWorld* InstallPhysics(Runtime& rt);
}  // namespace glint

namespace glint::test {

class LightTest : public ::testing::Test {
protected:
    LightTest() {
        RegisterLightingModule();
        InstallPhysics(rt);
    }

    Light2D* MakeLight(Vec2 position, float angle = 360, float range = 5, const std::string& name = "Light") {
        GameObject* go = rt.CreateObject(name);
        go->transform()->setPosition({position.x, position.y, 0});
        auto* light = go->AddComponent<Light2D>();
        light->Angle = angle;
        light->Range = range;
        return light;
    }

    int Warnings(const std::string& text) const {
        int n = 0;
        for (auto& l : log.lines()) n += l.level == LogLevel::Warning && l.message == text;
        return n;
    }

    LogCapture log;
    Runtime rt;
};

}  // namespace glint::test
