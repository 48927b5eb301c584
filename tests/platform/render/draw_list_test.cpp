// Which renderers each camera draws, in which order, and what the pixels show.
#include <array>
#include <vector>

#include "platform/render/editor_marker.h"
#include "platform/render/graphics.h"
#include "platform/render/material.h"
#include "platform/render/render_texture.h"
#include "platform/scene/log.h"
#include "platform/scene/registry.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "render_fixture.h"
#include "support/case_name.h"

using namespace glint;
using namespace glint::test;

namespace {

class DrawListTest : public RenderFixture {};

TEST_F(DrawListTest, SortsBySortingLayerThenOrderThenCreation) {
    // Listed out of drawing order: the project's layer list, not the ids, decides.
    rt.project().sortingLayers = {{"Background", 5}, {"Default", 0}, {"Foreground", 2}};
    struct Case {
        const char* name;
        const char* layer;
        int order;
    };
    const Case cases[] = {
        {"front-low", "Foreground", -3}, {"back-high", "Background", 10}, {"mid-a", "Default", 0},
        {"back-low", "Background", -1},  {"mid-b", "Default", 0},         {"mid-top", "Default", 4},
    };
    Install(RenderOptions::Headless());
    Camera* cam = AddCamera(5);
    for (const Case& c : cases) {
        auto* sr = AddSprite(c.name, {0, 0});
        sr->setSortingLayerName(c.layer);
        sr->sortingOrder = c.order;
    }
    rt.Frame(1 / 60.0f);

    std::vector<const Renderer*> order;
    rs->DrawOrder(*cam, order);
    std::vector<std::string> names;
    for (const Renderer* r : order) names.push_back(r->gameObject()->name());
    EXPECT_EQ(names, (std::vector<std::string>{"back-low", "back-high", "mid-a", "mid-b", "mid-top", "front-low"}));
}

TEST_F(DrawListTest, LayerIdSetByCodeAndCullingLeaveOutWhatTheCameraDoesNotDraw) {
    rt.project().sortingLayers = {{"Default", 0}, {"Lights", 9}};
    Install(RenderOptions::Headless());
    Camera* cam = AddCamera(5);
    cam->cullingMask = LayerMask(~(1u << 3));
    auto* light = AddSprite("light", {0, 0});
    light->setSortingLayerID(9);
    AddSprite("floor", {0, 0})->sortingOrder = 100;
    AddSprite("far away", {50, 0});
    AddSprite("hidden layer", {0, 0})->gameObject()->setLayer(3);
    rt.Frame(1 / 60.0f);

    std::vector<const Renderer*> order;
    rs->DrawOrder(*cam, order);
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[0]->gameObject()->name(), "floor");
    EXPECT_EQ(order[1]->gameObject()->name(), "light");
    EXPECT_EQ(light->sortingLayerName, "Lights");
}

TEST_F(DrawListTest, UnknownSortingLayerIsReportedWithItsName) {
    LogCapture log;
    Install(RenderOptions::Headless());
    AddSprite("s", {0, 0})->setSortingLayerName("Nowhere");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "unknown sorting layer 'Nowhere'"));
}

TEST_F(DrawListTest, EditModeDrawsRenderersAndMarkersButPlayDrawsNoMarkers) {
    Install(RenderOptions::Headless());
    Camera* cam = AddCamera(5);
    AddSprite("wall", {0, 0});
    rt.CreateObject("spawn point")->AddComponent<EditorMarker>()->label = "spawn";
    rt.Frame(1 / 60.0f);
    EXPECT_EQ(rs->frameGeometry().items().size(), 1u);  // play: the marker draws nothing

    Runtime editor;
    editor.editMode = true;
    auto* ers = InstallRender(editor, RenderOptions::Headless());
    auto* camGo = editor.CreateObject("cam");
    Camera* ecam = camGo->AddComponent<Camera>();
    editor.CreateObject("wall")->AddComponent<SpriteRenderer>()->sprite = Assets::Get<Sprite>("box");
    editor.CreateObject("spawn point")->AddComponent<EditorMarker>();
    editor.Frame(1 / 60.0f);
    std::vector<const Renderer*> order;
    ers->DrawOrder(*ecam, order);
    ASSERT_EQ(order.size(), 2u);
    EXPECT_NE(order[0], nullptr);  // the wall, then the marker on top
    EXPECT_EQ(order[1], nullptr);
    (void)cam;
}

// A camera two units tall over a 64 x 64 image: one world unit is 32 pixels.
class PixelTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        ASSERT_TRUE(Install(RenderOptions::Offscreen(64, 64))->drawing());
        AddCamera(1)->backgroundColor = Color::Black();
    }
    std::array<int, 4> Pixel(const std::vector<uint8_t>& px, int x, int yFromTop) {
        const uint8_t* p = &px[(static_cast<size_t>(yFromTop) * 64 + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    std::vector<uint8_t> Frame() {
        rt.Frame(1 / 60.0f);
        std::vector<uint8_t> px;
        int w = 0, h = 0;
        EXPECT_TRUE(rs->ReadPixels(nullptr, px, w, h));
        EXPECT_EQ(w, 64);
        EXPECT_EQ(h, 64);
        return px;
    }
};

class AdditiveLightTest : public PixelTest, public ::testing::WithParamInterface<float> {};

// The parameter nudges one texture coordinate just below 0, as rounding at the rim of a light's
// circle does; SDL refuses such a batch outright, so the renderer must still draw it.
TEST_P(AdditiveLightTest, AdditiveLightBrightensOnlyWhatItCovers) {
    auto* grey = AddSprite("grey", {0, 0});
    grey->size = {2, 2};
    grey->color = {0.5f, 0.5f, 0.5f, 1};

    // A light quad over the right half of the view, its texture centred at (0.5, 0).
    auto* lightGo = rt.CreateObject("light");
    lightGo->transform()->setPosition({0.5f, 0});
    auto mesh = std::make_shared<Mesh>();
    const Vec3 v[4] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    const Vec2 uv[4] = {{GetParam(), 0}, {1, 0}, {1, 1}, {0, 1}};
    const Color c[4] = {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}};
    const int tris[6] = {0, 2, 1, 0, 3, 2};
    mesh->SetVertices(v);
    mesh->SetUVs(uv);
    mesh->SetColors(c);
    mesh->SetTriangles(tris);
    lightGo->AddComponent<MeshFilter>()->mesh = mesh;
    auto* mr = lightGo->AddComponent<MeshRenderer>();
    mr->material = Assets::Get<Material>("Light2D-Additive");
    ASSERT_NE(mr->material, nullptr);
    mr->sortingOrder = 1;

    lightGo->SetActive(false);
    std::vector<uint8_t> before = Frame();
    lightGo->SetActive(true);
    std::vector<uint8_t> after = Frame();

    auto base = Pixel(before, 48, 32);
    EXPECT_NEAR(base[0], 128, 2);
    auto lit = Pixel(after, 48, 32);  // the light's centre
    EXPECT_GT(lit[0], base[0] + 100);
    EXPECT_GT(lit[1], base[1] + 100);
    // Left half and the corners of the light quad (where its texture is dark) stay as they were.
    for (auto [x, y] : {std::pair{4, 4}, std::pair{15, 32}, std::pair{30, 50}, std::pair{33, 17}})
        EXPECT_EQ(Pixel(after, x, y), Pixel(before, x, y)) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Render, AdditiveLightTest, ::testing::Values(0.0f, -1e-7f),
                         [](const auto& info) { return "Depth" + glint::test::CaseName(info.param); });

// Draws its camera into its own texture, then that texture onto the screen through a material.
class Compositor : public Component, public CameraCallbacks {
public:
    std::shared_ptr<Material> material;
    std::shared_ptr<RenderTexture> texture = std::make_shared<RenderTexture>(64, 64);
    void OnPreRender(Camera& camera) override { camera.targetTexture = texture; }
    bool wantsRenderImage() const override { return true; }
    void OnRenderImage(Camera& camera, RenderTexture* source, RenderTexture* destination) override {
        camera.targetTexture = nullptr;
        Graphics::Blit(source, destination);
        Graphics::Blit(destination, nullptr, material.get());
    }
};

TEST_F(PixelTest, CameraPostStepCompositesItsImageOntoTheScreen) {
    if (!ComponentRegistry::Global().Has<Compositor>()) ComponentRegistry::Global().Add<Compositor>("TestCompositor");
    AddSprite("white", {0, 0})->size = {1, 1};
    auto* lightCam = AddCamera(1);
    lightCam->depth = 1;
    lightCam->backgroundColor = Color::Black();
    auto* comp = lightCam->gameObject()->AddComponent<Compositor>();
    comp->material = std::make_shared<Material>("tint", BlendMode::Multiply, nullptr, Color{1, 0, 0, 1});
    // The screen camera's grey background shows where the light camera's image is black.
    rt.FindFirst<Camera>()->backgroundColor = {0.5f, 0.5f, 0.5f, 1};

    std::vector<uint8_t> px = Frame();
    EXPECT_EQ(Pixel(px, 32, 32), (std::array<int, 4>{255, 0, 0, 255}));  // white x red over white
    EXPECT_EQ(Pixel(px, 2, 2)[0], 0);                                   // black x grey
    // The copy holds the light camera's own image.
    std::vector<uint8_t> copy;
    int w = 0, h = 0;
    ASSERT_TRUE(rs->ReadPixels(comp->texture.get(), copy, w, h));
    EXPECT_EQ(copy[(32 * 64 + 32) * 4 + 1], 255);
    EXPECT_EQ(lightCam->targetTexture, nullptr);
}

}  // namespace
