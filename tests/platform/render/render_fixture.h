/*
 * Gives each test its own Runtime to build a scene on. SetUp registers the render module, Install
 * then attaches a RenderSystem with the options the test picks, and the Add helpers create objects
 * on that same runtime. Until Install is called rs stays null.
 */
#pragma once
// A runtime with the render module and a camera at the origin.
#include <gtest/gtest.h>

#include "platform/render/camera.h"
#include "platform/render/module.h"
#include "platform/render/screen.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/assets.h"
#include "platform/scene/runtime.h"

namespace glint::test {

class RenderFixture : public ::testing::Test {
protected:
    void SetUp() override { RegisterRenderModule(); }
    // The screen size is set through a static call, not held by the fixture, so it is put back for
    // the next test.
    void TearDown() override { Screen::Set(720, 1280); }

    RenderSystem* Install(RenderOptions o) {
        rs = InstallRender(rt, o);
        return rs;
    }
    Camera* AddCamera(float orthographicSize) {
        auto* go = rt.CreateObject("Main Camera");
        go->setTag("MainCamera");
        auto* cam = go->AddComponent<Camera>();
        cam->orthographicSize = orthographicSize;
        return cam;
    }
    SpriteRenderer* AddSprite(const std::string& name, Vec2 at, const std::string& sprite = "box") {
        auto* go = rt.CreateObject(name);
        go->transform()->setPosition(at);
        auto* sr = go->AddComponent<SpriteRenderer>();
        sr->sprite = Assets::Get<Sprite>(sprite);
        return sr;
    }

    Runtime rt;
    RenderSystem* rs = nullptr;
};

}  // namespace glint::test
