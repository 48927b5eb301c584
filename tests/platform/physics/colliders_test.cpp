// Collider shapes: outline points for the lights, concave polygons, scale and materials.
#include <cmath>
#include <filesystem>
#include <fstream>

#include "physics_fixture.h"
#include "platform/scene/log.h"

using namespace glint;
using namespace glint::testing;

namespace {

// Puts colliders into a scene and checks what the static Physics2D queries, the log and the
// collider's own getters say about them. The Shapes tests never call Step, so a collider must
// answer queries as soon as it is added or changed. BadShapes adds one invalid collider per case
// and checks that a sound one beside it still works. Materials redirects the process-wide asset
// root to a temporary directory for each test and restores it, and BadMaterials expects a null
// result with an explaining text.
class Shapes : public PhysicsScene {};

TEST_F(Shapes, OutlinePointsAreLocalWithTheOffset) {
    GameObject* go = rt.CreateObject("shapes");
    std::vector<Vec2> pts;

    auto* circle = go->AddComponent<CircleCollider2D>();
    circle->radius = 1;
    ASSERT_TRUE(circle->GetOutlinePoints(pts));
    // The 16 points are 22.5 degrees apart starting at angle 0, so point 4 lies at 90 degrees,
    // which is (0, 1).
    ASSERT_EQ(pts.size(), 16u);
    EXPECT_NEAR(pts[0].x, 1, 1e-6f);
    EXPECT_NEAR(pts[0].y, 0, 1e-6f);
    EXPECT_NEAR(pts[4].x, 0, 1e-6f);
    EXPECT_NEAR(pts[4].y, 1, 1e-6f);

    auto* box = go->AddComponent<BoxCollider2D>();
    box->size = {2, 1};
    box->offset = {1, 0};
    pts.clear();
    box->GetOutlinePoints(pts);
    // Half extents 1 and 0.5 around the offset (1, 0) give x from 0 to 2 and y of 0.5 either way.
    // The points come row by row, top then bottom, not around the perimeter, and the comparison
    // depends on that order.
    EXPECT_EQ(pts, (std::vector<Vec2>{{0, 0.5f}, {2, 0.5f}, {0, -0.5f}, {2, -0.5f}}));

    auto* edge = go->AddComponent<EdgeCollider2D>();
    edge->points = {{0, 0}, {3, 0}};
    edge->offset = {0, 1};
    pts.clear();
    edge->GetOutlinePoints(pts);
    EXPECT_EQ(pts, (std::vector<Vec2>{{0, 1}, {3, 1}}));

    auto* poly = go->AddComponent<PolygonCollider2D>();
    poly->paths = {{{0, 0}, {1, 0}, {0, 1}}, {{5, 5}, {6, 5}, {6, 6}, {5, 6}}};
    pts.clear();
    poly->GetOutlinePoints(pts);
    // Both paths go into one list without a separator, 3 + 4 points, so index 3 is the first
    // corner of the second path.
    ASSERT_EQ(pts.size(), 7u);
    EXPECT_EQ(pts[3], Vec2(5, 5));

    go->transform()->setPosition({10, 0});
    go->transform()->setEulerAngles({0, 0, 90});
    go->transform()->setLocalScale({2, 2, 1});
    // Scale comes first, then rotation, then position: (2, 0.5) becomes (4, 1), then (-1, 4), then
    // (9, 4). The outline point already contains the box's offset; adding it again would give (9,
    // 6).
    Vec2 w = box->OutlineToWorld({2, 0.5f});
    EXPECT_NEAR(w.x, 9.0f, 1e-5f);
    EXPECT_NEAR(w.y, 4.0f, 1e-5f);
}

TEST_F(Shapes, AConcavePolygonCollidesOnlyWhereItIs) {
    // An L: the notch at the top right is empty.
    GameObject* go = rt.CreateObject("ell");
    go->AddComponent<PolygonCollider2D>()->paths = {{{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 4}, {0, 4}}};
    EXPECT_NE(Physics2D::OverlapPoint({0.5f, 3.5f}), nullptr);
    EXPECT_NE(Physics2D::OverlapPoint({3.5f, 0.5f}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({3, 3}), nullptr);
    // At x = 3 the ray must cross the notch and stop on the lower arm at y = 1. A convex hull of
    // the same corners would stop it at y = 2, on the line from (4, 1) to (1, 4).
    RaycastHit2D hit = Physics2D::Raycast({3, 5}, {0, -1}, 10);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit.point.y, 1.0f, 1e-4f);
    // One hit for the whole polygon, though its pieces meet along the ray.
    RaycastHit2D hits[4];
    EXPECT_EQ(Physics2D::RaycastNonAlloc({0.5f, 5}, {0, -1}, hits, 4, 10), 1);
    // A ray from inside goes on through (and out of) the polygon without hitting it.
    EXPECT_FALSE(Physics2D::Raycast({0.5f, 0.5f}, {0, 1}, 10));
}

TEST_F(Shapes, ScaleAndRotationShapeTheCollider) {
    GameObject* go = rt.CreateObject("plank");
    go->transform()->setEulerAngles({0, 0, 90});
    go->transform()->setLocalScale({4, 1, 1});
    auto* box = go->AddComponent<BoxCollider2D>();
    // The box keeps its default size. Scale applies along the box's own axes before the turn, so 4
    // by 1 stands upright as 1 by 4; scaling after the turn would leave it 4 wide.
    Aabb2D b = box->bounds();
    EXPECT_NEAR(b.size().x, 1.0f, 1e-4f);
    EXPECT_NEAR(b.size().y, 4.0f, 1e-4f);

    GameObject* disc = rt.CreateObject("disc");
    disc->transform()->setPosition({10, 0});
    disc->transform()->setLocalScale({3, 1, 1});
    // Radius 1 times the x scale of 3 reaches x = 13, so 12.9 is inside. With the y scale of 1 the
    // disc would end at 11.
    disc->AddComponent<CircleCollider2D>()->radius = 1;
    EXPECT_NE(Physics2D::OverlapPoint({12.9f, 0}), nullptr);  // the larger scale wins
}

struct BadShape {
    const char* name;
    // Adds the component first and sets the bad value afterwards, so the fault exists only once
    // the assignment has been made.
    std::function<void(GameObject*)> add;
    const char* message;
};

class BadShapes : public PhysicsScene, public ::testing::WithParamInterface<BadShape> {};

TEST_P(BadShapes, AreReportedAndLeaveTheRestWorking) {
    // Capturing starts before the bad shape is added, so the error is found whether it is logged
    // on the change or during the step.
    LogCapture log;
    GameObject* go = rt.CreateObject("bad");
    GetParam().add(go);
    GameObject* ok = Wall("good", {5, 0}, {1, 1});
    Step();
    EXPECT_TRUE(log.Contains(LogLevel::Error, GetParam().message)) << GetParam().name;
    EXPECT_EQ(Physics2D::OverlapPoint({5, 0}), ok->GetComponent<Collider2D>());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadShapes,
    ::testing::Values(
        BadShape{"ZeroBox", [](GameObject* g) { g->AddComponent<BoxCollider2D>()->size = {0, 1}; }, "box size"},
        BadShape{"NegativeRadius", [](GameObject* g) { g->AddComponent<CircleCollider2D>()->radius = -1; }, "radius"},
        BadShape{"OnePointEdge", [](GameObject* g) { g->AddComponent<EdgeCollider2D>()->points = {{0, 0}}; }, "2 points"},
        BadShape{"TwoPointPath",
                 [](GameObject* g) { g->AddComponent<PolygonCollider2D>()->paths = {{{0, 0}, {1, 0}}}; }, "path 0"},
        BadShape{"CrossedPath",
                 [](GameObject* g) {
                     // The edge from (0, 0) to (3, 3) meets the edge from (3, 0) to (0, 1) at
                     // (0.75, 0.75).
                     g->AddComponent<PolygonCollider2D>()->paths = {{{0, 0}, {3, 3}, {3, 0}, {0, 1}}};
                 },
                 "crosses itself"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Shapes, PolygonPathsCanBeReadAndReplaced) {
    LogCapture log;
    auto* poly = rt.CreateObject("poly")->AddComponent<PolygonCollider2D>();
    poly->SetPath(1, {{10, 0}, {11, 0}, {10, 1}});
    EXPECT_EQ(poly->pathCount(), 2);
    EXPECT_EQ(poly->GetPath(1).size(), 3u);
    EXPECT_NE(Physics2D::OverlapPoint({10.2f, 0.2f}), nullptr);
    // Reading past the last path gives an empty list and a logged error.
    EXPECT_TRUE(poly->GetPath(5).empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "path index 5"));
}

class Materials : public PhysicsScene {
protected:
    void SetUp() override {
        // The base set-up runs while the old root is still in place, so its own material lookup
        // does not see the temporary directory.
        PhysicsScene::SetUp();
        // The process id keeps test processes that run side by side out of each other's directory.
        // Tests within one process reuse the name, which is why TearDown has to delete the
        // directory.
        dir = std::filesystem::temp_directory_path() / ("glint_physics_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "materials/physics");
        oldRoot = Assets::Root();
        Assets::SetRoot(dir.string());
    }
    void TearDown() override {
        // The root goes back first, so it does not point at a directory that has been deleted.
        Assets::SetRoot(oldRoot);
        std::filesystem::remove_all(dir);
    }
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(dir / "materials/physics" / (name + ".json")) << text;
    }
    std::filesystem::path dir;
    std::string oldRoot;
};

TEST_F(Materials, LoadFromFilesAndBuiltIns) {
    Write("Ice", R"({"friction": 0.05, "bounciness": 0.2})");
    std::string err;
    auto ice = Assets::Get<PhysicsMaterial2D>("Ice", err);
    ASSERT_TRUE(ice) << err;
    EXPECT_FLOAT_EQ(ice->friction, 0.05f);
    EXPECT_FLOAT_EQ(ice->bounciness, 0.2f);
    // No file is written for Bouncy or Default, yet both must be found with exactly these values.
    auto bouncy = Assets::Get<PhysicsMaterial2D>("Bouncy");
    EXPECT_EQ(bouncy->friction, 0.0f);
    EXPECT_EQ(bouncy->bounciness, 1.0f);
    EXPECT_EQ(Assets::Get<PhysicsMaterial2D>("Default")->friction, 0.4f);
}

struct BadMaterial {
    const char* name;
    const char* text;  // nullptr: no file
    const char* message;
};

class BadMaterials : public Materials, public ::testing::WithParamInterface<BadMaterial> {};

TEST_P(BadMaterials, AreRefusedWithTheFileAndTheProblem) {
    std::string name = std::string("M") + GetParam().name;
    if (GetParam().text) Write(name, GetParam().text);
    std::string err;
    EXPECT_EQ(Assets::Get<PhysicsMaterial2D>(name, err), nullptr);
    EXPECT_NE(err.find(GetParam().message), std::string::npos) << err;
    EXPECT_NE(err.find(name), std::string::npos) << err;
}

// The cases are no file at all, JSON that is cut off, a key the loader does not know and a string
// where a number belongs. One unknown key is enough to refuse the whole material.
INSTANTIATE_TEST_SUITE_P(Cases, BadMaterials,
                         ::testing::Values(BadMaterial{"Missing", nullptr, "cannot be read"},
                                           BadMaterial{"Broken", "{\"friction\": ", "parse error"},
                                           BadMaterial{"UnknownKey", R"({"grip": 1})", "unknown key"},
                                           BadMaterial{"WrongType", R"({"friction": "high"})", "expected a number"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
