// Colour filters recolour whatever passes (layer, "ChangeColor", effect); portals send it to
// their partner keeping its speed.
#include "element_fixture.h"

#include "elements/color_constants.h"
#include "elements/portal_behavior.h"
#include "elements/portal_pair_mark.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/physics2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_renderer.h"

namespace glint::test {
namespace {

using AC = ColorConstants::AllowedColors;

TEST(ColorConstantsTest, ConvertsEachAllowedColourAndFallsBackToWhite) {
    EXPECT_EQ(ColorConstants::ConvertTo(AC::White), Color(1, 1, 1, 1));
    EXPECT_EQ(ColorConstants::ConvertTo(AC::Cyan), Color(0, 1, 1, 1));
    EXPECT_EQ(ColorConstants::ConvertTo(AC::Magenta), Color(1, 0, 1, 1));
    // Yellow is not pure (1, 1, 0): its green is about 0.92 and its blue about 0.016, and the
    // filter cases below use the same fractions.
    EXPECT_EQ(ColorConstants::ConvertTo(AC::Yellow), Color(1, 235.0f / 255.0f, 4.0f / 255.0f, 1));
    // These casts make values outside the named colours, one above and one below, and both must
    // come out white.
    EXPECT_EQ(ColorConstants::ConvertTo(static_cast<AC>(4)), Color(1, 1, 1, 1));
    EXPECT_EQ(ColorConstants::ConvertTo(static_cast<AC>(-1)), Color(1, 1, 1, 1));
    EXPECT_EQ(ColorConstants::LayerName(AC::Magenta), "Projectile Magenta");
}

// A projectile flying right through filters at x = 2 and x = 5 (colours spliced in), with a
// faint glow child and a particle trail; the effect template bursts particles.
std::string FilterScene(const char* first, const char* second, const char* projectileExtra = "") {
    // projectileExtra lands directly after the ball's last component, so it has to start with a
    // comma, as in `, {"type": "ProjectileColor"}`. Left empty, the list is still valid JSON.
    return std::string(R"(
  {"id": "ball", "position": [-3, 0], "layer": "Projectile White", "components": [
     {"type": "Rigidbody2D", "gravityScale": 0}, {"type": "CircleCollider2D", "radius": 0.25},
     {"type": "SpriteRenderer"}, {"type": "ParticleSystem", "playOnAwake": false})") + projectileExtra + R"(],
   "children": [{"id": "glow", "components": [{"type": "SpriteRenderer", "color": [1, 1, 1, 0.5]}]}]},
  {"id": "f1", "position": [2, 0], "components": [{"type": "BoxCollider2D", "size": [0.5, 4], "isTrigger": true},
     {"type": "FilterBehavior", "convertToColor": ")" + first + R"(", "acquireEffects": {"template": "spark"}}]},
  {"id": "f2", "position": [5, 0], "components": [{"type": "BoxCollider2D", "size": [0.5, 4], "isTrigger": true},
     {"type": "FilterBehavior", "convertToColor": ")" + second + R"(", "acquireEffects": {"template": "spark"}}]})";
}

class FilterTest : public ElementFixture {
protected:
    // The template is written before the scene that names it is opened, and one step runs before
    // the ball is looked up and given its speed along x.
    void OpenFilters(const char* first, const char* second, const char* extra = R"(, {"type": "ProjectileColor"})") {
        project.WriteTemplate("spark", R"({"id": "spark", "components": [{"type": "ParticleSystem"}]})");
        Open(FilterScene(first, second, extra));
        Step();
        Get<Rigidbody2D>("ball")->setVelocity({10, 0});
    }
    // Effect copies in the scene, not counting the projectile's own trail.
    std::vector<Color> Effects() {
        // Collects every particle system in the scene and drops the ball's own, which leaves the
        // copies the filters made. The colours keep the order in which FindAll returns them.
        std::vector<ParticleSystem*> all;
        rt.FindAll(all);
        std::vector<Color> colours;
        for (auto* p : all)
            if (p->gameObject() != Object("ball")) colours.push_back(p->startColor);
        return colours;
    }
};

// The name does three jobs: it is the filter's convertToColor value, the end of the layer name
// "Projectile ...", and the suffix of the test's name, so it must stay a plain word.
struct ColourCase {
    const char* name;
    Color colour;
};

// FilterTest is not a parameterised fixture, so the parameter interface is added beside it to make
// GetParam available.
class FilterColourTest : public FilterTest, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(FilterColourTest, PassingOneFilterTakesItsColourAsLayerMessageAndEffect) {
    const ColourCase& c = GetParam();
    project.WriteTemplate("spark", R"({"id": "spark", "components": [{"type": "ParticleSystem"}]})");
    // Only the first filter is in the path: the second sits far above.
    std::string scene = FilterScene(c.name, "White", R"(, {"type": "ProjectileColor"})");
    // The 18 is the length of the text being replaced, `"position": [5, 0]`, so the two must
    // change together. At y = 50 the 4-high box covers 48 to 52, far from the ball's path along y
    // = 0.
    scene.replace(scene.find(R"("position": [5, 0])"), 18, R"("position": [5, 50])");
    Open(scene);
    Step();
    GameObject* ball = Object("ball");
    ASSERT_NE(ball, nullptr);
    // The ball starts on the white layer, so without this the white case would pass its layer
    // check even if the filter did nothing.
    if (std::string(c.name) == "White") ball->setLayer(Layer("Projectile Cyan"));
    ball->GetComponent<Rigidbody2D>()->setVelocity({10, 0});
    Step(60);

    EXPECT_EQ(Physics2D::LayerToName(ball->layer()), std::string("Projectile ") + c.name);
    EXPECT_EQ(ball->GetComponent<SpriteRenderer>()->color, c.colour);
    EXPECT_EQ(ball->GetComponent<ParticleSystem>()->startColor, c.colour);
    // The glow is the ball's only child, so index 0 finds it. It takes the filter's red, green and
    // blue but keeps its own alpha of 0.5.
    Color glow = ball->transform()->GetChild(0)->gameObject()->GetComponent<SpriteRenderer>()->color;
    EXPECT_EQ(glow, Color(c.colour.r, c.colour.g, c.colour.b, 0.5f));  // the glow stays faint
    int effects = 0;
    std::vector<ParticleSystem*> all;
    rt.FindAll(all);
    for (auto* ps : all)
        if (ps->gameObject() != ball) {
            ++effects;
            EXPECT_EQ(ps->startColor, c.colour);
            // The effect appears at the filter's centre, x = 2, and not where the ball first
            // touches it, at x = 1.5.
            EXPECT_TRUE(Near(ps->transform()->position(), {2, 0, 0}));
        }
    // Crossing the whole width of the filter still counts as one pass and makes one effect.
    EXPECT_EQ(effects, 1);
}

// The last argument names each case after its colour, so a failure shows "Cyan" and not an index.
INSTANTIATE_TEST_SUITE_P(Colours, FilterColourTest,
                         ::testing::Values(ColourCase{"Cyan", {0, 1, 1, 1}}, ColourCase{"Magenta", {1, 0, 1, 1}},
                                           ColourCase{"Yellow", {1, 235.0f / 255.0f, 4.0f / 255.0f, 1}},
                                           ColourCase{"White", {1, 1, 1, 1}}),
                         [](const ::testing::TestParamInfo<ColourCase>& info) { return std::string(info.param.name); });

TEST_F(FilterTest, TheLastFilterEnteredWins) {
    OpenFilters("Cyan", "Magenta");
    // Half the box's width plus the ball's radius is 0.5, so the filters are entered at x = 1.5
    // and x = 4.5. The ball has to be between those two here and past the second after the next
    // steps.
    Step(36);  // past the first only
    EXPECT_EQ(Object("ball")->layer(), Layer("Projectile Cyan"));
    Step(24);
    EXPECT_EQ(Object("ball")->layer(), Layer("Projectile Magenta"));
    EXPECT_EQ(Get<SpriteRenderer>("ball")->color, Color(1, 0, 1, 1));
    auto effects = Effects();
    // Fatal, because the two checks below index the list. They also show that the first effect
    // stays cyan after the second filter has turned the ball magenta.
    ASSERT_EQ(effects.size(), 2u);
    EXPECT_EQ(effects[0], Color(0, 1, 1, 1));
    EXPECT_EQ(effects[1], Color(1, 0, 1, 1));
    EXPECT_EQ(Errors(), "");
}

TEST_F(FilterTest, AnObjectWithoutAColourReceiverIsMovedAndTheMissingReceiverReported) {
    // The empty last argument leaves ProjectileColor off the ball, so nothing on it receives
    // "ChangeColor". The layer must still change, which shows that it does not depend on the
    // message being received.
    OpenFilters("Yellow", "Yellow", "");
    Step(60);
    EXPECT_EQ(Object("ball")->layer(), Layer("Projectile Yellow"));
    EXPECT_NE(Errors().find("ChangeColor"), std::string::npos) << Errors();
}

TEST_F(FilterTest, AMissingLayerOrEffectIsReportedAndTheRestStillHappens) {
    // A project without the colour layers: the filter says so and leaves the layer alone.
    project.WriteTemplate("spark", R"({"id": "spark", "components": [{"type": "SpriteRenderer"}]})");
    // Open would write the project settings with all the colour layers, so this test does its work
    // by hand. The files must be written before the platform is installed on that folder and scene
    // 0 is loaded.
    project.WriteScenes({std::string(R"({"objects": [)") + kElementStage + "," + FilterScene("Cyan", "Cyan", R"(, {"type": "ProjectileColor"})") + "]}"},
                        R"("layers": ["Default", null, null, null, null, null, null, null, "Projectile White"], "tags": ["MainCamera"], "physics": {"gravity": [0, 0]})");
    platform = InstallPlatform(rt, PlatformOptions{project.root(), RenderOptions::Headless()});
    rt.scenes().Load(0);
    Step();
    // Checked before the ball has any speed, so the missing layer is reported without anything
    // touching the filter.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no physics layer named 'Projectile Cyan'"));
    Get<Rigidbody2D>("ball")->setVelocity({10, 0});
    Step(30);
    EXPECT_EQ(Object("ball")->layer(), Layer("Projectile White"));
    // The colour message still arrives although the layer could not be changed and the effect
    // template has no particle system.
    EXPECT_EQ(Get<SpriteRenderer>("ball")->color, Color(0, 1, 1, 1));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "has no ParticleSystem"));
}

// Portals A and B (B's partner is A, C's partner is A; A's partner is B).
constexpr const char* kPortals = R"(
  {"id": "ball", "position": [-6, 0], "components": [{"type": "Rigidbody2D", "gravityScale": 0},
     {"type": "CircleCollider2D", "radius": 0.25}]},
  {"id": "A", "position": [-3, 0], "components": [{"type": "CircleCollider2D", "radius": 0.5, "isTrigger": true},
     {"type": "AudioSource", "clip": "portal", "playOnAwake": false}, {"type": "PortalBehavior", "partner": "B"}]},
  {"id": "B", "position": [3, 6], "components": [{"type": "CircleCollider2D", "radius": 0.5, "isTrigger": true},
     {"type": "AudioSource", "clip": "portal", "playOnAwake": false}, {"type": "PortalBehavior", "partner": "A"}]})";

class PortalTest : public ElementFixture {
protected:
    Rigidbody2D* Ball() { return Get<Rigidbody2D>("ball"); }
    // Tells which portal was entered, since only that one plays its sound.
    bool Sounding(const char* portal) { return Get<AudioSource>(portal)->isPlaying(); }
};

TEST_F(PortalTest, EnteringSendsToThePartnerKeepingSpeedAndDoesNotBounceBack) {
    Open(kPortals);
    Step();
    Ball()->setVelocity({6, 0});
    // The radii add up to 0.75, so the ball enters A at x = -3.75, after 2.25 units at speed 6. It
    // lands inside B, which is marked as a destination and so does not send it back, and the mark
    // goes when the ball leaves.
    Step(40);  // reaches A after about 0.4 s, then leaves B
    Vec3 p = At("ball")->position();
    EXPECT_GT(p.y, 5.5f);  // now at B's height, flying on from B
    EXPECT_GT(p.x, 3.0f);
    EXPECT_TRUE(Near({Ball()->velocity().x, Ball()->velocity().y, 0}, {6, 0, 0}));
    EXPECT_TRUE(Sounding("A"));
    EXPECT_FALSE(Sounding("B"));
    EXPECT_FALSE(Get<PortalBehavior>("B")->isDestination());  // cleared when it left B

    // Back into B from the right: B now sends it to A.
    Ball()->setVelocity({-6, 0});
    // Few enough steps to catch B's sound soon after the ball turns round and enters it again.
    Step(15);
    EXPECT_TRUE(Sounding("B"));  // the portal entered sounds, not its partner
    Step(45);
    p = At("ball")->position();
    EXPECT_NEAR(p.y, 0, 0.01f);
    // A's left edge is at x = -3.5, so the ball has come out on the far side, still flying left.
    EXPECT_LT(p.x, -3.5f);  // through A and out of it, not sent back
}

TEST_F(PortalTest, AnArrivalIsLetStayUntilSomethingLeavesTheDestination) {
    Open(kPortals);
    Step();
    Ball()->setVelocity({6, 0});
    Step(25);
    // Fatal, because stopping the ball shows nothing about B unless it has already been sent
    // there.
    ASSERT_GT(At("ball")->position().y, 5.5f);  // just arrived
    Ball()->setVelocity({0, 0});                // stays inside B
    Step(10);
    EXPECT_GT(At("ball")->position().y, 5.5f);
    // The mark has no time limit: as long as nothing leaves B it stays set, and the resting ball
    // is not sent back to A.
    EXPECT_TRUE(Get<PortalBehavior>("B")->isDestination());
}


// Two pairs: each end shows its pair's number of pips, the same at both ends, the others hidden.
TEST_F(PortalTest, BothEndsOfAPairShowTheSameMarkAndPairsDiffer) {
    // Builds one portal with three child pips named after it, so "A" gets A1, A2 and A3. The id is
    // copied into a std::string because two literals cannot be joined with +.
    auto portal = [](const char* id, const char* partner, float x) {
        std::string p = id;
        return R"({"id": ")" + p + R"(", "position": [)" + std::to_string(x) + R"(, 0], "components": [
            {"type": "CircleCollider2D", "radius": 0.5, "isTrigger": true}, {"type": "PortalBehavior", "partner": ")" +
               partner + R"("}, {"type": "PortalPairMark", "pips": [")" + p + R"(1", ")" + p + R"(2", ")" + p + R"(3"]}],
            "children": [{"id": ")" + p + R"(1"}, {"id": ")" + p + R"(2"}, {"id": ")" + p + R"(3"}]})";
    };
    // The pairs are interleaved as A, C, B, D, so neighbours in the list are not partners and the
    // mark has to come from the partner links.
    Open(portal("A", "B", -4) + "," + portal("C", "D", -1) + "," + portal("B", "A", 2) + "," + portal("D", "C", 5));
    Step();
    auto pips = [this](const std::string& p) {
        int n = 0;
        // activeSelf counts as 1 or 0, so the sum is the number of pips shown.
        for (const char* k : {"1", "2", "3"}) n += Object(p + k)->activeSelf();
        return n;
    };
    EXPECT_EQ(pips("A"), pips("B"));
    EXPECT_EQ(pips("C"), pips("D"));
    EXPECT_NE(pips("A"), pips("C"));
    // Which pair gets one pip and which gets two is left open. Only the total and the difference
    // are checked.
    EXPECT_EQ(pips("A") + pips("C"), 3);  // one and two
    EXPECT_EQ(Get<PortalPairMark>("A")->pairNumber(), Get<PortalPairMark>("B")->pairNumber());
    // Laid out centred on the portal.
    if (pips("C") == 2) {
        // Two pips centred on the portal have opposite local x values. The check runs only when
        // C's pair is the one with two.
        EXPECT_NEAR(At("C1")->localPosition().x, -At("C2")->localPosition().x, 1e-5f);
    }
}

}  // namespace
}  // namespace glint::test
