// Links the player sees: a trigger that shows a part elsewhere is joined to it by dots until the
// part shows, and a body pulled toward a point with no look of its own is tethered to a dot
// there, with a stalk to what carries the point.
#include "behaviours_fixture.h"

#include "behaviours/target_link.h"
#include "platform/render/draw_list.h"

using namespace glint;
using namespace glint::test;

namespace {

class Links : public BehavioursTest {
protected:
    // Vertices the link on `name` draws this frame (four a dot).
    size_t Drawn(const std::string& name) {
        auto* link = Get<TargetLink>(name);
        if (!link) return 0;
        DrawList list;
        link->Build(list);
        return list.vertices().size();
    }
};

TEST_F(Links, ATriggerIsJoinedToThePartItShowsElsewhereUntilItShows) {
    Open({Scene({kCamera,
                 Box("sensor", R"({"type": "EnableTargetOnTriggerEnter2D", "target": "gate"})", true),
                 R"({"id": "gate", "name": "Gate", "position": [0, 4]})",
                 Box("own", R"({"type": "EnableTargetOnTriggerEnter2D", "target": "own_spark"})", true,
                     R"({"id": "own_spark", "name": "Own Spark"})"),
                 Ball("ball")})});
    Step();
    auto* link = Get<TargetLink>("sensor");
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->target.get(), Object("Gate")->transform());
    EXPECT_GT(Drawn("sensor"), 0u);
    EXPECT_EQ(Get<TargetLink>("own"), nullptr) << "a part of the trigger's own is not linked";
    MoveTo("ball", {0, 0});
    Step(2);
    ASSERT_TRUE(Object("Gate")->activeSelf());
    EXPECT_EQ(Drawn("sensor"), 0u) << "the link goes once the part shows";
}

TEST_F(Links, ABodyPulledToAnInvisibleAnchorIsTetheredAndTheAnchorToItsCarrier) {
    Open({Scene({kCamera,
                 R"({"id": "carrier", "name": "Carrier", "position": [0, 0], "children": [
                      {"id": "anchor", "name": "Anchor", "position": [0, 1]}]})",
                 R"({"id": "lamp", "name": "Lamp", "position": [5, 5], "components": [{"type": "SpriteRenderer", "sprite": "circle"}]})",
                 Ball("tied", R"({"type": "AccelerateToTarget", "target": "anchor", "magnitude": 1})", "[3, 1]"),
                 Ball("free", R"({"type": "GravitateToTarget", "target": "lamp", "acceleration": 1})", "[-3, 1]")})});
    Step();
    auto* tether = Get<TargetLink>("tied");
    ASSERT_NE(tether, nullptr);
    EXPECT_EQ(tether->target.get(), Object("Anchor")->transform());
    EXPECT_GT(tether->endDot, 0.0f);
    auto* stalk = Get<TargetLink>("Anchor");
    ASSERT_NE(stalk, nullptr);
    EXPECT_EQ(stalk->target.get(), Object("Carrier")->transform());
    EXPECT_GT(Drawn("tied"), 0u);
    EXPECT_GT(Drawn("Anchor"), 0u);
    EXPECT_EQ(Get<TargetLink>("free"), nullptr) << "a target with its own look needs no tether";
    EXPECT_TRUE(Errors().empty()) << Errors();
}

}  // namespace
