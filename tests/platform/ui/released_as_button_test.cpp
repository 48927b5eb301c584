// A scene collider pressed and released like a button, and colliders as event-system hits.
#include "ui_fixture.h"

#include "platform/physics/box_collider2d.h"
#include "platform/physics/module.h"
#include "platform/render/camera.h"
#include "platform/render/render_texture.h"  // complete for the camera's targetTexture setting
#include "platform/scene/registry.h"
#include "platform/ui/physics2d_raycaster.h"

using namespace glint;
using namespace glint::test;

namespace {

// Stands in for a scene script that reacts to the release callback, and counts how often it
// arrives.
class TapCounter : public Component {
public:
    int taps = 0;
    void OnPointerReleasedAsButton() override { ++taps; }
};

class ColliderFixture : public UiFixture {
protected:
    // The base SetUp runs first because the rest works on its runtime. Component types are
    // registered before objects using them are built, and physics is installed before the collider
    // is added.
    void SetUp() override {
        UiFixture::SetUp();
        RegisterPhysicsModule();
        ComponentRegistry::Global().Register<Camera>();
        ComponentRegistry::Global().Add<TapCounter>("TapCounter");
        InstallPhysics(rt);
        cam = rt.CreateObject("Main Camera");
        // The tests get this camera back through Camera::main() to turn world positions into
        // screen points.
        cam->setTag("MainCamera");
        cam->transform()->setPosition({0, 0, -10});
        cam->AddComponent<Camera>();
        target = rt.CreateObject("Target");
        target->transform()->setPosition({1, 2, 0});
        target->AddComponent<BoxCollider2D>();
        counter = target->AddComponent<TapCounter>();
    }
    GameObject* cam = nullptr;
    GameObject* target = nullptr;
    TapCounter* counter = nullptr;
};

// kOn is the target's own position, and kOnEdge is 0.3 away from it on both axes, which the cases
// count as still on the collider. kOff is 2 and 5 units away.
const Vec2 kOn{1, 2}, kOnEdge{1.3f, 2.3f}, kOff{-1, -3};

// build fills in the input script, and taps is the number of callbacks expected from it. The
// lambdas capture nothing, so they convert to a plain function pointer.
struct ReleaseCase {
    const char* name;
    void (*build)(ScriptedInput&);
    int taps;
};

// Where the press began decides the result, not where it ended: sliding off before the release
// still counts 1, while sliding on counts 0. Up is given no point, so the release happens where
// the last Move left the pointer. A cancel ends the press without a callback.
const ReleaseCase kReleaseCases[] = {
    {"pressed and released on it", [](ScriptedInput& s) { s.Tap(1, kOn, PointSpace::World); }, 1},
    {"pressed on it, moved within it, released on it", [](ScriptedInput& s) {
         s.Down(1, 0, kOn, PointSpace::World).Move(2, 0, kOnEdge, PointSpace::World).Up(3, 0);
     }, 1},
    {"pressed on it, released elsewhere", [](ScriptedInput& s) {
         s.Down(1, 0, kOn, PointSpace::World).Move(2, 0, kOff, PointSpace::World).Up(3, 0);
     }, 1},
    {"pressed elsewhere, released on it", [](ScriptedInput& s) {
         s.Down(1, 0, kOff, PointSpace::World).Move(2, 0, kOn, PointSpace::World).Up(3, 0);
     }, 0},
    {"pressed on it, cancelled", [](ScriptedInput& s) { s.Down(1, 0, kOn, PointSpace::World).Cancel(3, 0); }, 0},
};

class ReleasedAsButton : public ColliderFixture, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(ReleasedAsButton, FiresOnReleaseOfAPressThatBeganOnTheCollider) {
    GetParam().build(*script);
    // The scripts use steps up to 3, so six frames leave room for the release to be handled.
    Frames(6);
    EXPECT_EQ(counter->taps, GetParam().taps) << GetParam().name;
}

// Numbered because the case names contain spaces and commas, which test names may not; the failure
// message shows the readable name.
INSTANTIATE_TEST_SUITE_P(Ui, ReleasedAsButton, ::testing::ValuesIn(kReleaseCases),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(ColliderFixture, ReleaseOverTheColliderCountsEvenUnderAButton) {
    // The collider's screen spot is covered by a button: both react.
    Vec2 spot = Camera::main()->WorldToScreenPoint(Vec3{1, 2, 0}).xy();
    // A 40 by 40 square centred on the spot: for a spot at (300, 200) it starts at (280, 180).
    Button* b = MakeButton("Cover", {spot.x - 20, spot.y - 20, 40, 40});
    b->onClick.push_back(Binding::To(probe->gameObject(), "UiProbe", "Go"));
    // The spot is already in screen coordinates, so no PointSpace::World is passed here.
    script->Tap(1, spot);
    Frames(3);
    EXPECT_EQ(probe->goes, 1);
    EXPECT_EQ(counter->taps, 1);
}

TEST_F(ColliderFixture, Physics2DRaycasterMakesCollidersHitsBehindTheCanvas) {
    std::vector<RaycastResult> hits;
    Vec2 spot = Camera::main()->WorldToScreenPoint(Vec3{1, 2, 0}).xy();
    events->RaycastAll(spot, hits);
    EXPECT_TRUE(hits.empty());  // no raycaster on the camera yet

    auto* raycaster = cam->AddComponent<Physics2DRaycaster>();
    Box("Panel", {spot.x - 5, spot.y - 5, 10, 10});
    events->RaycastAll(spot, hits);
    // The panel must come before the collider, so canvas elements win over scene objects at the
    // same spot.
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject->name(), "Panel");
    EXPECT_EQ(hits[1].gameObject, target);
    EXPECT_FALSE(hits[1].fromUI);

    raycaster->eventMask = LayerMask(1u << 5);  // the target's layer 0 is not in it
    events->RaycastAll(spot, hits);
    // The list held two hits before this call, so a count of one also shows that RaycastAll
    // replaces the old contents instead of adding to them.
    EXPECT_EQ(hits.size(), 1u);
}

}  // namespace
