// The light's fan mesh, its sibling components and sorting values.
#include <cstring>
#include <memory>

#include "light_fixture.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/game_object.h"

using namespace glint;
using namespace glint::test;

namespace {

// Checks how a light turns its outline into a triangle fan: vertex 0 is the centre, entry i
// becomes vertex i + 1, and triangle k joins vertices 0, k + 1 and k + 2. Some tests let a frame
// cast the rays; others write entries into the outline and call DrawMesh, which draws them without
// casting. A drawn mesh has MaxVertCount vertices however few are used, with zeros after the used
// part, so the tests look at where that part ends. An empty or too large outline gives an empty
// mesh instead.
class MeshTest : public LightTest {
protected:
    // Fills the outline with n entries at full range, keys ascending.
    static void FakeOutline(Light2D* light, int n) {
        // A reference to the light's own outline, so the next DrawMesh draws these entries.
        auto& hits = light->raycastHitsForTests();
        hits.clear();
        // The height repeats the key, so a vertex tells which entry it came from: entry 999 lies
        // at (1, 0.999).
        for (int i = 0; i < n; ++i) hits.push_back({{1, static_cast<float>(i) * 0.001f}, static_cast<float>(i) * 0.001f});
    }
    static const Mesh& MeshOf(Light2D* light) { return *light->meshFilter()->mesh; }
};

TEST_F(MeshTest, AddingALightAddsMeshFilterRendererAndTheAdditiveMaterial) {
    Light2D* light = MakeLight({0, 0});
    GameObject* go = light->gameObject();
    ASSERT_NE(go->GetComponent<MeshFilter>(), nullptr);
    ASSERT_NE(go->GetComponent<MeshRenderer>(), nullptr);
    EXPECT_EQ(light->meshFilter(), go->GetComponent<MeshFilter>());
    ASSERT_NE(go->GetComponent<MeshRenderer>()->material, nullptr);
    EXPECT_EQ(go->GetComponent<MeshRenderer>()->material->name, "Light2D-Additive");
    EXPECT_EQ(go->GetComponent<MeshRenderer>()->material->blend, BlendMode::Additive);
}

TEST_F(MeshTest, OwnsItsMeshFromTheFirstFrameUntilDestroyed) {
    GameObject* go = rt.CreateObject("Light");
    auto* filter = go->AddComponent<MeshFilter>();
    auto stale = std::make_shared<Mesh>();
    filter->mesh = stale;
    // A weak pointer does not keep the mesh alive. Once `stale` is reset the filter is its only
    // owner here, so expiry shows that the light let go of it.
    std::weak_ptr<Mesh> saved = stale;
    stale.reset();
    auto* renderer = go->AddComponent<MeshRenderer>();
    auto own = std::make_shared<Material>("Mine");
    renderer->material = own;
    Light2D* light = go->AddComponent<Light2D>();
    EXPECT_TRUE(saved.expired());                // a mesh found at creation is destroyed at once
    EXPECT_EQ(renderer->material, own);          // a material already set is kept
    EXPECT_EQ(go->GetComponent<MeshFilter>(), filter);

    rt.Frame(1 / 60.f);
    ASSERT_NE(filter->mesh, nullptr);
    EXPECT_EQ(filter->mesh->name, "2D Light Mesh");
    // Held weakly again, or the test itself would keep the mesh alive past the light.
    std::weak_ptr<Mesh> drawn = filter->mesh;
    rt.Frame(1 / 60.f);
    EXPECT_EQ(filter->mesh, drawn.lock());  // made once, rebuilt in place
    (void)light;
    rt.Destroy(go);
    rt.Frame(1 / 60.f);
    EXPECT_TRUE(drawn.expired());
}

TEST_F(MeshTest, PointLightFanUsesThirteenVerticesAndElevenTriangles) {
    Light2D* light = MakeLight({0, 0});
    rt.Frame(1 / 60.f);
    const Mesh& mesh = MeshOf(light);
    // The size is the capacity, not the 13 vertices in use.
    ASSERT_EQ(mesh.vertexCount(), 1000);
    ASSERT_EQ(mesh.triangles().size(), 3000u);
    EXPECT_EQ(mesh.vertices()[0], (Vec3{0, 0, 0}));
    for (int v = 1; v <= 12; ++v) EXPECT_NEAR(mesh.vertices()[v].xy().magnitude(), 5, 1e-4f) << v;
    EXPECT_EQ(mesh.vertices()[13], (Vec3{0, 0, 0}));
    EXPECT_EQ(mesh.vertices()[1], mesh.vertices()[12]);  // the closing copy
    // Twelve entries make eleven triangles; the last, k = 10, joins 0, 11 and 12. The closing copy
    // makes it complete the circle, and the indices from 3 * 11 = 33 on are unused.
    for (int k = 0; k < 11; ++k) {
        EXPECT_EQ(mesh.triangles()[3 * k], 0);
        EXPECT_EQ(mesh.triangles()[3 * k + 1], k + 1);
        EXPECT_EQ(mesh.triangles()[3 * k + 2], k + 2);
    }
    for (size_t i = 33; i < 3000; ++i) ASSERT_EQ(mesh.triangles()[i], 0) << i;
}

TEST_F(MeshTest, SpotLightLeavesOutTheTriangleAcrossItsDarkSide) {
    struct Case {
        float angle;
        bool edgeTriangle;
    } cases[] = {{90, false}, {360, true}};
    for (const Case& c : cases) {
        Light2D* light = MakeLight({0, 0}, 90);
        light->CastRays();  // the spot's entries: its clockwise edge is entry 5
        // Changed after the cast, so both cases draw the same twelve entries and only the angle
        // decides about the triangle.
        light->Angle = c.angle;
        light->DrawMesh();
        const auto& tris = MeshOf(light).triangles();
        // Indices 16 and 17 are the outer corners of triangle 5 (3 * 5 + 1 and + 2), which joins
        // entries 5 and 6 as vertices 6 and 7. Triangles 4 and 6 keep their usual slots, so
        // leaving one out does not shift the others.
        EXPECT_EQ(tris[16] == 6 && tris[17] == 7, c.edgeTriangle) << c.angle;
        EXPECT_EQ(tris[13], 5) << c.angle;  // its neighbours are drawn either way
        EXPECT_EQ(tris[19], 7) << c.angle;
        rt.DestroyImmediate(light->gameObject());
    }
}

TEST_F(MeshTest, ZeroAngleGivesAnEmptyMeshWithoutWarning) {
    // A zero angle leaves nothing to draw, which is a valid setting and must not be mistaken for
    // an overflow.
    Light2D* light = MakeLight({0, 0}, 0);
    rt.Frame(1 / 60.f);
    EXPECT_EQ(MeshOf(light).vertexCount(), 0);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

// The warning comes once a frame however often the mesh is drawn in it (a verified frame draws
// twice); every frame it overflows is covered below.
TEST_F(MeshTest, TooManyEntriesForTheBuffersWarnOnceAFrameAndDrawNothing) {
    // The quotes in the name show that it goes into the warning unescaped.
    Light2D* light = MakeLight({0, 0}, 360, 5, "Lamp \"A\"");
    const std::string warning =
        "Light2D \"Lamp \"A\"\" is attempting to create more than 1000 verticies. Either reduce shadow collider "
        "complexity or increase MaxVertCount";
    // The centre takes one vertex, so 999 entries just fill a capacity of 1000. The last triangle,
    // 997, ends at vertex 999.
    FakeOutline(light, 999);
    light->DrawMesh();
    EXPECT_EQ(MeshOf(light).vertexCount(), 1000);
    EXPECT_EQ(MeshOf(light).triangles()[3 * 997 + 2], 999);
    EXPECT_EQ(Warnings(warning), 0);

    // One more entry needs 1001 vertices, so nothing is drawn, not even the part that would fit.
    FakeOutline(light, 1000);
    light->DrawMesh();
    light->DrawMesh();
    EXPECT_EQ(MeshOf(light).vertexCount(), 0);
    EXPECT_EQ(MeshOf(light).triangles().size(), 0u);
    EXPECT_EQ(Warnings(warning), 1);
}

// A light that stands still keeps its outline from frame to frame; the warning still comes on
// every frame the outline does not fit, and stops once the capacity holds it.
TEST_F(MeshTest, AStillLightThatOverflowsWarnsOnEveryFrameItKeeps) {
    Light2D* light = MakeLight({0, 0}, 360, 5, "Still");
    light->MaxVertCount = 5;  // the 12 entries of an empty range do not fit
    // Applies the new capacity before the first frame.
    light->Refresh();
    LightSwitches& switches = LightSwitches::Of(rt);
    const std::string warning =
        "Light2D \"Still\" is attempting to create more than 5 verticies. Either reduce shadow collider "
        "complexity or increase MaxVertCount";
    rt.RunFrames(6);
    EXPECT_GE(switches.stats.reused, 4u) << "the frames kept the outline";
    // One warning for each of the six frames, including those that reused the outline and cast no
    // rays.
    EXPECT_EQ(Warnings(warning), 6);
    EXPECT_EQ(MeshOf(light).vertexCount(), 0);

    light->MaxVertCount = 100;
    light->Refresh();
    rt.RunFrames(3);
    // The count covers the whole test, so an unchanged 6 means that the last three frames added
    // none.
    EXPECT_EQ(Warnings(warning), 6);
    EXPECT_EQ(MeshOf(light).vertexCount(), 100);
}

TEST_F(MeshTest, AtMostAThousandEntriesAreDrawnWhateverTheCapacity) {
    Light2D* light = MakeLight({0, 0});
    light->MaxVertCount = 2000;
    light->OnSettingsEdited();
    // 1200 entries fit the capacity of 2000, so the limit of a thousand cuts them without a
    // warning.
    FakeOutline(light, 1200);
    light->DrawMesh();
    const Mesh& mesh = MeshOf(light);
    ASSERT_EQ(mesh.vertexCount(), 2000);
    // Vertex 1000 holds entry 999, the last one drawn, and triangle 998 is the last to use it.
    // Entry 1000 would have been vertex 1001, which stays zero.
    EXPECT_EQ(mesh.vertices()[1000], (Vec3{1, 999 * 0.001f, 0}));
    EXPECT_EQ(mesh.vertices()[1001], (Vec3{0, 0, 0}));
    EXPECT_EQ(mesh.triangles()[3 * 998 + 2], 1000);
    EXPECT_EQ(mesh.triangles()[3 * 999 + 2], 0);  // the fan stays open
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST_F(MeshTest, EveryUsedColourIsTheLightColourTimesIntensity) {
    Light2D* light = MakeLight({0, 0});
    light->LightColor = {1, 0.5f, 0, 1};
    light->Intensity = 2;
    rt.Frame(1 / 60.f);
    const auto& colors = MeshOf(light).colors();
    // Alpha is multiplied as well, and values above 1 are not clamped: {1, 0.5, 0, 1} times 2
    // gives {2, 1, 0, 2}. The centre, vertex 0, gets the same colour.
    for (int v = 0; v <= 12; ++v) EXPECT_EQ(colors[v], (Color{2, 1, 0, 2})) << v;
}

TEST_F(MeshTest, TextureCoordinatesSpanTheRangeWhateverTheScale) {
    struct Case {
        float scale;
        // Each point lies at the range of 5 once scaled: 5 * 1, 2.5 * 2 and 10 * 0.5. A coordinate
        // is 0.5 plus the scaled offset over twice the range, so 5 gives 1 and -5 gives 0.
        Vec2 local;
    } cases[] = {{1, {5, 0}}, {2, {2.5f, 0}}, {0.5f, {0, -10}}};
    const Vec2 expected[] = {{1, 0.5f}, {1, 0.5f}, {0.5f, 0}};
    for (int i = 0; i < 3; ++i) {
        Light2D* light = MakeLight({0, 0});
        light->transform()->setLocalScale({cases[i].scale, cases[i].scale, 1});
        auto& hits = light->raycastHitsForTests();
        hits = {{cases[i].local, 0}, {cases[i].local, 0}};
        light->DrawMesh();
        EXPECT_EQ(MeshOf(light).uv()[0], (Vec2{0.5f, 0.5f}));
        EXPECT_NEAR(MeshOf(light).uv()[1].x, expected[i].x, 1e-6f) << cases[i].scale;
        EXPECT_NEAR(MeshOf(light).uv()[1].y, expected[i].y, 1e-6f) << cases[i].scale;
    }
}

TEST_F(MeshTest, SortingValuesAreWrittenOnlyWhenTheSettingsChange) {
    Light2D* light = MakeLight({0, 0});
    auto* renderer = light->meshRenderer();
    renderer->sortingOrder = 9;  // as the level left it
    renderer->sortingLayerID = 4;
    rt.RunFrames(3);
    EXPECT_EQ(renderer->sortingOrder, 9);
    EXPECT_EQ(renderer->sortingLayerID, 4);

    // Changing one setting writes both values, so the layer the level had set goes back to the
    // light's own 0.
    light->OrderInLayer = 3;
    rt.Frame(1 / 60.f);
    EXPECT_EQ(renderer->sortingOrder, 3);
    EXPECT_EQ(renderer->sortingLayerID, 0);
    // The light's settings have not changed since the last write, so this value survives the next
    // frame.
    renderer->sortingOrder = 8;
    rt.Frame(1 / 60.f);
    EXPECT_EQ(renderer->sortingOrder, 8);
}

TEST_F(MeshTest, LightsRunInEditMode) {
    // Set before the light is made, so that both its creation and its frame happen in edit mode.
    rt.editMode = true;
    Light2D* light = MakeLight({0, 0});
    EXPECT_NE(light->meshFilter(), nullptr);
    rt.Frame(1 / 60.f);
    ASSERT_NE(light->meshFilter()->mesh, nullptr);
    EXPECT_EQ(light->raycastHits().size(), 12u);
}

}  // namespace

namespace {

// The buffers are zeroed only where the last mesh wrote; after any run of long, short, spot and
// overflowing outlines the mesh is the one a fresh light draws from the same outline.
TEST_F(MeshTest, AMeshAfterLongerOnesIsTheOneAFreshLightDraws) {
    // Vertices and bounds are compared byte by byte, which also tells -0 from 0 where == would
    // not.
    auto same = [](const Mesh& a, const Mesh& b) {
        return a.vertices().size() == b.vertices().size() &&
               (a.vertices().empty() ||  // an empty list's data() may be null, which memcmp must not get
                std::memcmp(a.vertices().data(), b.vertices().data(), a.vertices().size() * sizeof(Vec3)) == 0) &&
               a.triangles() == b.triangles() && std::memcmp(&a.bounds().min, &b.bounds().min, sizeof(Vec2)) == 0 &&
               std::memcmp(&a.bounds().max, &b.bounds().max, sizeof(Vec2)) == 0 && a.bounds().empty == b.bounds().empty;
    };
    struct Frame {
        int entries;
        float angle;
    };
    // Short outlines follow long ones, so leftovers would show. The 400 entries exceed the
    // capacity of 300 and empty the mesh just before one of 5; a single entry makes no triangle.
    const Frame frames[] = {{200, 360}, {30, 360}, {120, 90}, {400, 360}, {5, 360}, {250, 120}, {1, 360}, {60, 360}};
    Light2D* light = MakeLight({0, 0});
    light->MaxVertCount = 300;
    light->Refresh();
    for (const Frame& f : frames) {
        light->Angle = f.angle;
        FakeOutline(light, f.entries);
        light->DrawMesh();
        // Its buffers have never held another outline, so they cannot contain leftovers.
        Light2D* fresh = MakeLight({0, 0});
        fresh->MaxVertCount = 300;
        fresh->Angle = f.angle;
        fresh->Refresh();
        FakeOutline(fresh, f.entries);
        fresh->DrawMesh();
        EXPECT_TRUE(same(MeshOf(light), MeshOf(fresh))) << f.entries << " entries";
        rt.DestroyImmediate(fresh->gameObject());
    }
}

}  // namespace
