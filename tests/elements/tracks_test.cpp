// Moving tracks: shuttling with rests, the transit layer in either component order, and the
// edit-time track layout.
#include "element_fixture.h"

#include "elements/translate_back_and_forth.h"
#include "elements/translate_track_setup.h"

namespace glint::test {
namespace {

constexpr float kFrame = 0.125f;

std::string Track(float pause, bool layerFirst) {
    std::string shuttle = R"({"type": "TranslateBackAndForth", "destination": [0, -3], "translationDuration": 2, "pauseDuration": )" +
                          std::to_string(pause) + "}";
    std::string layer = R"({"type": "ChangeLayerWhileInTransition", "inTransitLayer": "Moving"})";
    return R"({"id": "track", "position": [1, 2], "components": [{"type": "TranslationTransitioner"}, )" +
           (layerFirst ? layer + ", " + shuttle : shuttle + ", " + layer) + "]}";
}

TEST_F(ElementFixture, TrackShuttlesAtConstantSpeedAndRestsAtEachEnd) {
    Open(Track(1, true));
    struct Sample {
        float time;  // seconds after the first leg was asked for
        float y;
    };
    // Down 3 in 2 s, rest 1 s (plus the finishing frame), back up in 2 s, rest, down again.
    const Sample samples[] = {{1, 0.5f}, {2, -1}, {2.5f, -1}, {3, -1}, {4.125f, 0.5f}, {5.125f, 2}, {6.125f, 2}, {7.25f, 0.5f}};
    Step(1, kFrame);  // first frame: the first leg is asked for
    float now = 0;
    for (const auto& s : samples) {
        Step(static_cast<int>((s.time - now) / kFrame + 0.5f), kFrame);
        now = s.time;
        EXPECT_NEAR(At("track")->position().y, s.y, 1e-3f) << "at " << s.time << " s";
        EXPECT_NEAR(At("track")->position().x, 1, 1e-5f);
    }
}

struct OrderCase {
    const char* label;
    float pause;
    bool layerFirst;
};

// Whatever order the two components hear a leg's end in, the object is on "Moving" while a
// leg runs and on its own layer whenever it rests.
class TrackLayerTest : public ElementFixture, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(TrackLayerTest, RestingTrackIsOnItsOwnLayer) {
    const OrderCase& c = GetParam();
    Open(Track(c.pause, c.layerFirst));
    const int own = Layer("Default"), moving = Layer("Moving");
    GameObject* track = Object("track");
    Step(1, kFrame);
    for (int leg = 0; leg < 4; ++leg) {
        Step(8, kFrame);  // mid-leg
        EXPECT_EQ(track->layer(), moving) << "leg " << leg;
        Step(9, kFrame);  // past the end of the leg
        if (c.pause > 0) {
            EXPECT_EQ(track->layer(), own) << "rest after leg " << leg;
        }
        Step(static_cast<int>(c.pause / kFrame), kFrame);
        Step(18 - 8 - 9 - 1, kFrame);
    }
    // Stop the shuttle mid-leg: once that leg ends the track rests for good.
    rt.Destroy(track->GetComponent<TranslateBackAndForth>());
    Step(40, kFrame);
    EXPECT_EQ(track->layer(), own);
    EXPECT_EQ(Errors(), "");
}

INSTANTIATE_TEST_SUITE_P(Orders, TrackLayerTest, ::testing::Values(
    OrderCase{"NoPauseLayerHearsEndFirst", 0, true},
    OrderCase{"NoPauseShuttleHearsEndFirst", 0, false},
    OrderCase{"PauseLayerHearsEndFirst", 1, true},
    OrderCase{"PauseShuttleHearsEndFirst", 1, false}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(ElementFixture, TrackMissingItsTransitLayerReportsAndStaysPut) {
    Open(R"({"id": "track", "components": [{"type": "TranslationTransitioner"},
      {"type": "TranslateBackAndForth", "destination": [1, 0], "translationDuration": 1},
      {"type": "ChangeLayerWhileInTransition", "inTransitLayer": "Nowhere"}]})");
    Step(4, kFrame);
    EXPECT_EQ(Object("track")->layer(), Layer("Default"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no physics layer named 'Nowhere'"));
}

struct LayoutCase {
    const char* label;
    Vec3 destination;
    float z;
};

// Runs Setup the way an editor action does: through the registry, in edit mode.
void RunSetup(GameObject* go) {
    const MethodInfo* m = ComponentRegistry::Global().Of<TranslateTrackSetup>().FindMethod(InternMessage("Setup"));
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(m->operation);
    m->invoke(*go->GetComponent<TranslateTrackSetup>(), {});
}

std::string Layout(Vec3 d, bool withTarget = true, bool withBody = true) {
    char dest[64];
    std::snprintf(dest, sizeof dest, "[%g, %g, %g]", d.x, d.y, d.z);
    return std::string(R"({"id": "mover", "position": [2, 1], "components": [{"type": "TranslationTransitioner"},
        {"type": "TranslateBackAndForth", "translationDuration": 1, "destination": )") + dest + R"(}]},
      {"id": "rail", "position": [2, 1], "components": [{"type": "TranslateTrackSetup")" +
           (withTarget ? R"(, "target": "mover")" : "") + R"(}], "children": [
        {"id": "track_tip1", "position": [0, 0]}, {"id": "track_tip2", "position": [0, 0]})" +
           (withBody ? R"(, {"id": "track_body", "scale": [0.5, 1, 1]})" : "") + "]}";
}

TEST_F(ElementFixture, SetupLaysTheTrackAlongTheDestinationInEditMode) {
    const LayoutCase cases[] = {
        {"right", {3, 0, 0}, 90}, {"left", {-3, 0, 0}, -90}, {"down", {0, -3, 0}, 0}, {"up and right", {2, 2, 0}, 135}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Runtime local;
        TempProject files;
        files.WriteScenes({std::string(R"({"objects": [)") + kElementStage + "," + Layout(c.destination) + "]}"},
                          kElementProject);
        InstallPlatform(local, PlatformOptions{files.root(), RenderOptions::Headless()});
        local.editMode = true;
        local.scenes().Load(0);
        GameObject* rail = local.Find("rail");
        ASSERT_NE(rail, nullptr);
        RunSetup(rail);
        EXPECT_TRUE(SameAngle(rail->transform()->eulerAngles().z, c.z));
        EXPECT_TRUE(Near(rail->transform()->Find("track_tip1")->position(), {2, 1, 0}));
        EXPECT_TRUE(Near(rail->transform()->Find("track_tip2")->position(), Vec3{2, 1, 0} + c.destination));
        Transform* body = rail->transform()->Find("track_body");
        EXPECT_TRUE(Near(body->position(), {2, 1, 0}));
        EXPECT_TRUE(Near(body->localScale(), {0.5f, c.destination.magnitude() * 4, 1}));
        // The body's local down axis runs along the line.
        EXPECT_TRUE(Near(body->TransformDirection({0, -1, 0}), c.destination.normalized()));
        EXPECT_TRUE(Near(local.Find("mover")->transform()->position(), {2, 1, 0}));  // nothing ran
    }
}

TEST_F(ElementFixture, SetupWithoutTargetOrChildWarnsAndChangesNothing) {
    Open(Layout({3, 0, 0}, false), true);
    RunSetup(Object("rail"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Missing Target"));
    EXPECT_TRUE(SameAngle(At("rail")->eulerAngles().z, 0));
}

TEST_F(ElementFixture, SetupWithoutTheBodyReportsItAndChangesNothing) {
    Open(Layout({3, 0, 0}, true, false), true);
    RunSetup(Object("rail"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "track_body"));
    EXPECT_TRUE(SameAngle(At("rail")->eulerAngles().z, 0));
    EXPECT_TRUE(Near(At("track_tip2")->position(), {2, 1, 0}));
}

}  // namespace
}  // namespace glint::test
