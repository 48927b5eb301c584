// A light beside a box, rendered offscreen: the box throws a shadow.
#include <gtest/gtest.h>

#include <filesystem>

#include "lighting/light_camera_renderer.h"
#include "lighting/module.h"
#include "platform/render/camera.h"
#include "platform/render/render_texture.h"
#include "platform/render/screen.h"
#include "platform/scene/game_object.h"
#include "platform/scene/registry.h"
#include "platform/data/level_data.h"
#include "platform/render/render_system.h"
#include "platform/scene/log.h"
#include "platform/scene/runtime.h"
#include "support/temp_project.h"

namespace glint {
// Renders scenes into an offscreen target and judges the lighting by the pixels read back. Each
// test registers lighting, creates a runtime, installs physics, rendering and level data on it,
// loads a scene, and runs a few frames before reading, so the picture shows that scene. The log
// capture is created before the runtime, so errors logged during setup count as well. The checks
// compare brightness with thresholds or with other spots rather than exact colours, which leaves
// room for small shading differences.
class PhysicsWorld;
PhysicsWorld* InstallPhysics(Runtime& rt);
}  // namespace glint

using namespace glint;

namespace {

// The box has a collider but no component that draws it, so the dark spot can only come from the
// light being blocked. The project is declared before the runtime and therefore outlives it.
TEST(LightRender, AreaBehindABoxIsDarkerThanTheLitAreaAtTheSameDistance) {
    RegisterLightingModule();
    test::TempProject project;
    project.WriteScenes({R"({"objects": [
        {"id": "camera", "name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
         "components": [{"type": "Camera", "orthographicSize": 5, "backgroundColor": [0, 0, 0, 1]}]},
        {"id": "light", "name": "Lamp", "position": [-2, 0], "components": [{"type": "Light2D", "Range": 5}]},
        {"id": "box", "name": "Crate", "position": [0, 0], "components": [{"type": "BoxCollider2D", "size": [0.6, 0.6]}]}
    ]})"}, R"("tags": ["MainCamera"])");
    LogCapture log;
    Runtime rt;
    InstallPhysics(rt);
    RenderSystem* render = InstallRender(rt, RenderOptions::Offscreen(256, 256));
    ASSERT_NE(InstallLevelData(rt, project.root()), nullptr);
    rt.scenes().Load(0);
    rt.RunFrames(2);
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << (log.lines().empty() ? "" : log.lines().front().message);

    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(render->ReadPixels(nullptr, rgba, w, h));
    ASSERT_EQ(w, 256);
    ASSERT_EQ(h, 256);
    // World to pixels: 25.6 pixels per unit, rows from the top.
    auto brightness = [&](float x, float y) {
        // Truncates to the centre pixel and sums three channels over a 3x3 patch, so the result
        // lies between 0 and 6885. The point (-2, 2.5) becomes column 76, row 64. Points must stay
        // a pixel inside the picture, because the index is not checked.
        int cx = static_cast<int>(128 + x * 25.6f), cy = static_cast<int>(128 - y * 25.6f), sum = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                size_t i = (static_cast<size_t>(cy + dy) * static_cast<size_t>(w) + static_cast<size_t>(cx + dx)) * 4;
                sum += rgba[i] + rgba[i + 1] + rgba[i + 2];
            }
        return sum;
    };
    const int lit = brightness(-2, 2.5f);     // 2.5 above the light
    const int shadow = brightness(0.5f, 0);   // 2.5 to its right, behind the box
    // Seen from the lamp at x = -2, the box's near corners at (-0.3, ±0.3) bound the shadow, which
    // is about 0.44 high on either side at x = 0.5. A y of -1.2 is well clear of it, at distance
    // 2.77.
    const int beside = brightness(0.5f, -1.2f);  // off the shadow, a little farther away
    // Nine pixels of three channels averaging more than 20 each, a sum of 540. This keeps the
    // ratio below from passing on an almost black picture.
    EXPECT_GT(lit, 3 * 9 * 20);
    EXPECT_LT(shadow * 4, lit);
    EXPECT_GT(beside, shadow * 4);
    EXPECT_TRUE(render->WritePNG((std::filesystem::path(project.root()) / "light.png").string()));
    if (const char* keep = std::getenv("GLINT_KEEP_PNG")) render->WritePNG(keep);
}

}  // namespace

namespace {

// The demo scenes drawn for real: the compositing camera of the shadow scene puts its image on
// the screen, and the spot lights light theirs.
TEST(LightRender, DemoScenesDrawTheirLightsOnScreen) {
    RegisterLightingModule();
    LogCapture log;
    Runtime rt;
    InstallPhysics(rt);
    RenderSystem* render = InstallRender(rt, RenderOptions::Offscreen(180, 320));
    ASSERT_NE(InstallLevelData(rt, std::string(GLINT_ASSETS_DIR) + "/demos/lighting"), nullptr);
    for (int scene : {1, 2}) {
        rt.scenes().Load(scene);
        rt.RunFrames(5);
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        ASSERT_TRUE(render->ReadPixels(nullptr, rgba, w, h));
        long lit = 0;
        // The comparison binds looser than the sums, so each pixel adds 0 or 1. At 180x320 the
        // test needs more than 2880 such pixels, a twentieth of the picture.
        for (size_t i = 0; i < rgba.size(); i += 4) lit += rgba[i] + rgba[i + 1] + rgba[i + 2] > 120;
        EXPECT_GT(lit, static_cast<long>(w) * h / 20) << "scene " << scene;
        if (const char* keep = std::getenv("GLINT_KEEP_PNG"))
            render->WritePNG(std::string(keep) + "." + std::to_string(scene) + ".png");
    }
    for (auto& l : log.lines()) EXPECT_NE(l.level, LogLevel::Error) << l.message << " (" << l.context << ")";
}

}  // namespace

namespace {

// Counts pixels whose red, green and blue sum to more than 120; a null texture reads the screen. A
// failed read gives -1, which no real count can equal.
long LitPixels(RenderSystem* render, RenderTexture* from) {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!render->ReadPixels(from, rgba, w, h)) return -1;
    long lit = 0;
    for (size_t i = 0; i < rgba.size(); i += 4) lit += rgba[i] + rgba[i + 1] + rgba[i + 2] > 120;
    return lit;
}

TEST(LightCompositing, CameraDrawsIntoItsTextureThenOntoTheScreenThroughTheMaterial) {
    RegisterLightingModule();
    test::TempProject project;
    project.WriteScenes({R"({"objects": [
        {"id": "camera", "name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
         "components": [{"type": "Camera", "orthographicSize": 5, "backgroundColor": [0, 0, 0, 1]},
                        {"type": "LightCameraRenderer", "Material": "Sprites-Default"}]},
        {"id": "light", "name": "Lamp", "components": [{"type": "Light2D", "Range": 4}]}
    ]})"}, R"("tags": ["MainCamera"])");
    LogCapture log;
    Runtime rt;
    InstallPhysics(rt);
    RenderSystem* render = InstallRender(rt, RenderOptions::Offscreen(128, 128));
    ASSERT_NE(InstallLevelData(rt, project.root()), nullptr);
    rt.scenes().Load(0);
    rt.RunFrames(2);

    GameObject* cam = rt.Find("Main Camera");
    auto* compositor = cam->GetComponent<LightCameraRenderer>();
    ASSERT_NE(compositor->texture(), nullptr);
    EXPECT_EQ(compositor->texture()->width, Screen::width);
    EXPECT_EQ(compositor->texture()->height, Screen::height);
    EXPECT_EQ(compositor->texture()->antiAliasing, 2);
    // A target left set here would keep later drawing away from the screen.
    EXPECT_EQ(cam->GetComponent<Camera>()->targetTexture, nullptr);  // back to the screen after drawing
    long onScreen = LitPixels(render, nullptr), inTexture = LitPixels(render, compositor->texture());
    EXPECT_GT(onScreen, 128 * 128 / 10);
    // Both images have the same size, so an unchanged copy through the material gives equal
    // counts. The minimum above rules out two failed reads matching at -1.
    EXPECT_EQ(onScreen, inTexture);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);

    // A weak pointer does not keep the texture alive, so it expires only if regenerating releases
    // the last owner of the old one.
    std::weak_ptr<RenderTexture> first = compositor->_texture;
    compositor->GenerateRenderTexture();
    EXPECT_TRUE(first.expired());
    ASSERT_NE(compositor->texture(), nullptr);
}

}  // namespace
