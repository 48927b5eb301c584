// The editing operations over the scene model, driven headless through the real loader and
// registry: picking, placement, settings of every kind, structure, undo/redo, save and reload.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <thread>

#include "behaviours/spawners.h"
#include "editor_fixture.h"
#include "elements/translate_back_and_forth.h"
#include "elements/translate_track_setup.h"
#include "lighting/light2d.h"
#include "platform/data/canonical_json.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/physics2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/log.h"
#include "platform/scene/registry.h"
#include "platform/scene/transform.h"

using namespace glint;
using namespace glint::test;
using editor::Doc;

namespace {

// Objects of every setting kind the inspector offers, written as plain scene entries.
const char* kKindsScene = R"({
 "name": "Kinds",
 "objects": [
  {"id": "cam", "template": "camera"},
  {"id": "lamp", "position": [0, 0], "components": [
    {"type": "Light2D", "Range": 5},
    {"type": "SpriteRenderer", "sprite": "box", "size": [1, 1]},
    {"type": "BoxCollider2D", "size": [1, 1]}]},
  {"id": "spawner", "position": [2, 0], "components": [{"type": "InstantiateOnTap", "relativePos": [0, 1, 0]}]},
  {"id": "mover", "position": [-2, 0], "components": [{"type": "TranslateBackAndForth", "destination": [0, 3, 0]}]},
  {"id": "other_mover", "position": [-3, 0], "components": [{"type": "TranslateBackAndForth", "destination": [0, 1, 0]}]},
  {"id": "track", "components": [{"type": "TranslateTrackSetup", "target": "mover"}]}
 ]
})";

// Finds an object at the top of the list by its id; children are not searched. The result is a
// reference into doc, const when doc is, so assigning through it edits the document itself. It
// holds only until the list is changed.
template <class J>
auto& ById(J& doc, const std::string& id) {
    for (auto& o : doc["objects"])
        if (o.value("id", "") == id) return o;
    // A reference has no null to return, so a missing id throws, and gtest reports that as a
    // failure of the running test.
    throw std::runtime_error("no object '" + id + "' in the level");
}

// The scene files the project lists, as paths inside it.
std::vector<std::string> ProjectScenes() {
    std::vector<std::string> out;
    // Read from the shipped assets, not from the test's own project, so scenes a test writes for
    // itself are not in the list and have to be added by hand.
    Doc project = Doc::parse(ReadText(std::filesystem::path(GLINT_ASSETS_DIR) / "project.json"));
    for (auto& sc : project["scenes"]) out.push_back(sc["path"].get<std::string>());
    return out;
}

// Gives null both for a node without a live object and for an object without the component. The
// object is looked up on each call, so a check made after an edit sees what the node holds then,
// not a pointer from before.
template <class T>
T* On(editor::EditorScene& s, int node) {
    return s.object(node) ? s.object(node)->GetComponent<T>() : nullptr;
}

}  // namespace

TEST_F(EditorFixture, UntouchedScenesSaveByteIdentical) {
    namespace fs = std::filesystem;
    // Walks the folder, not the project's list, so a scene file that the project does not mention
    // has to survive the round trip too.
    for (auto& e : fs::directory_iterator(fs::path(project.root()) / "scenes")) {
        std::string text = ReadText(e.path());
        editor::SceneModel m;
        std::string error;
        ASSERT_TRUE(m.LoadText(text, error)) << e.path() << ": " << error;
        // Compared with the raw text, not with a canonical form: a file laid out by hand must keep
        // its own layout as long as nothing in it is edited.
        EXPECT_EQ(m.Serialize(), text) << e.path();
    }
    // Through the whole editor too, for a hand-formatted level and a written one.
    for (const char* level : {"scenes/009.json", "scenes/014.json"}) {
        // Read before the scene is opened, so both saves below are measured against the file as it
        // was at the start of the loop.
        std::string before = ReadText(Path(level));
        auto& s = Open(level);
        std::string error;
        ASSERT_TRUE(s.Save(error)) << error;
        EXPECT_EQ(ReadText(Path(level)), before) << level;
        // An edit taken back by undo is untouched again.
        ASSERT_TRUE(s.MoveTo(Node("goal"), {1.25f, 2.5f}, error)) << error;
        // The model has to recognise that it is back at the loaded state. Writing the restored
        // document out in canonical form would lose the layout of the hand-formatted level and
        // fail the comparison below.
        ASSERT_TRUE(s.Undo());
        ASSERT_TRUE(s.Save(error)) << error;
        EXPECT_EQ(ReadText(Path(level)), before) << level;
    }
}

// Where the model's idea of an object (its effective entry) and what the loader built disagree:
// the name, the activity, and the components in order with their enabled flags. Empty if none.
std::string Disagreement(const Doc& effective, GameObject* go) {
    // Checks run from the object as a whole to its parts, and the first mismatch found is
    // returned, so one message does not rule out others.
    if (!go) return "no object built";
    std::string id = effective.value("id", "");
    // The name falls back to the id, and to "Object" without an id: the entry "deep" in the
    // nesting fixture has no name, so its object must be called "deep".
    std::string name = effective.value("name", id.empty() ? "Object" : id);
    if (go->name() != name) return "name '" + go->name() + "', the model says '" + name + "'";
    if (go->activeSelf() != effective.value("active", true)) return "'" + name + "' active differs";
    // The loader adds what a component requires (a light its mesh): the model's components are
    // the built ones in order, with those in between.
    const Doc components = effective.value("components", Doc::array());
    // Index of the next model component still to be found among the built ones. With A, B in the
    // model and A, X, B built, it goes to 1 at A, stays at 1 over X and reaches 2 at B. Built
    // components in the wrong order leave it short.
    size_t next = 0;
    for (auto& c : go->components()) {
        // Whatever the loader added after the last model component is accepted, and the index
        // below never runs past the end.
        if (next == components.size()) break;
        std::string type = components[next].value("type", "");
        if (c->type().name() != type) continue;
        if (c->enabled() != components[next].value("enabled", true)) return "'" + name + "' " + type + " enabled differs";
        ++next;
    }
    // Falling short means that the component at next was not built, or was built ahead of one that
    // should come before it.
    if (next != components.size())
        return "'" + name + "' has no " + components[next].value("type", std::string("?")) + " where the model has one";
    return "";
}

// Templates placed plainly, with overrides (of names, activity and components), inside other
// templates with their own overrides and the scene's, and plain objects nested in plain objects.
void WriteNestingFixture(const TempProject& project) {
    // The shelf has one part written out in place and one that is itself an instance, so overrides
    // and names are tested at both depths.
    project.WriteTemplate("shelf", R"({"id": "shelf", "name": "Shelf", "children": [
        {"id": "item", "name": "Item", "components": [{"type": "CollectibleBehavior"}, {"type": "SpriteRenderer", "sprite": "star"}]},
        {"id": "inner", "template": "bonus"}]})");
    // A template placing the shelf twice, overriding one copy's item; the scene overrides a copy.
    project.WriteTemplate("rack", R"({"id": "rack", "children": [
        {"id": "low", "template": "shelf", "overrides": {"item": {"name": "Kept", "SpriteRenderer": {"enabled": false}}}},
        {"id": "high", "template": "shelf", "position": [0, 2]}]})");
    // Each entry takes another route. "a" overrides a part inside the instance, and "b" sets name
    // and activity on the instance itself. "c" reaches through the rack to rename and switch off
    // one of its shelves, while the rack's own override of the other shelf must still hold.
    // "plain" uses no template at all.
    project.Write("scenes/nesting.json", R"({"objects": [
        {"id": "a", "template": "shelf", "overrides": {"item": {"name": "Renamed", "active": false, "SpriteRenderer": {"enabled": false}}}},
        {"id": "b", "template": "shelf", "name": "B", "position": [1, 1], "active": false},
        {"id": "c", "template": "rack", "overrides": {"high": {"name": "High", "active": false}}},
        {"id": "plain", "children": [{"id": "deep", "components": [{"type": "CollectibleBehavior"}]}]}]})");
}

TEST_F(EditorFixture, EveryObjectTheModelSeesIsWhatTheLoaderBuilt) {
    // Created before the first scene is opened, so errors logged while loading are counted in the
    // check at the end.
    LogCapture log;
    WriteNestingFixture(project);
    auto scenes = ProjectScenes();
    scenes.push_back("scenes/nesting.json");
    for (const std::string& level : scenes) {
        auto& s = Open(level);
        // With no nodes the loop below would compare nothing and the level would pass.
        ASSERT_FALSE(s.nodes().empty()) << level;
        for (size_t i = 0; i < s.nodes().size(); ++i) {
            int n = static_cast<int>(i);
            // Effective gives the node's entry as the model works it out, to be held against the
            // live object at the same index. An empty string means that the two agree.
            EXPECT_EQ(Disagreement(s.Effective(n), s.object(n)), "") << level << " node " << s.nodes()[i].id;
        }
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(EditorFixture, MovingOneObjectChangesOneLineOfEveryShippedLevel) {
    for (const std::string& level : ProjectScenes()) {
        auto& s = Open(level);
        int goal = s.FindNode("goal");
        if (goal < 0) continue;  // the start scene
        std::string error;
        // The target is worked out from the current place, so the position changes by half a unit
        // in each level, wherever its goal stands.
        Vec3 at = s.object(goal)->transform()->position();
        ASSERT_TRUE(s.MoveTo(goal, {at.x + 0.5f, at.y}, error)) << error;
        // The move is not saved, so the file still holds the old level. It is put into canonical
        // form first because the edited model is written that way; otherwise the layout of a
        // hand-formatted file would count as changes.
        std::istringstream a(data::CanonicalText(Doc::parse(ReadText(Path(level))))), b(s.model().Serialize());
        int changed = 0, lines = 0;
        // Compares the lines in pairs and stops at the end of the shorter text. A line added or
        // dropped shifts those after it, so it tends to show up as many changes, not one.
        for (std::string la, lb; std::getline(a, la) && std::getline(b, lb); ++lines) changed += la != lb;
        EXPECT_EQ(changed, 1) << level;
        // Guards against a comparison that passed over empty or nearly empty text.
        EXPECT_GT(lines, 5) << level;
    }
}

TEST_F(EditorFixture, ClickSelectsTheTopmostPlacedObject) {
    auto& s = Open("scenes/001.json");
    // SelectAt takes a point in the world, returns the index of the picked node and stores the
    // same index in selected; a miss gives -1 in both.
    int goal = s.SelectAt({0, 4});
    ASSERT_GE(goal, 0);
    EXPECT_EQ(s.nodes()[static_cast<size_t>(goal)].id, "goal");  // the instance, not one of its parts
    EXPECT_EQ(s.selected, goal);
    int pillar = s.SelectAt({-2.2f, 1.0f});
    ASSERT_GE(pillar, 0);
    EXPECT_EQ(s.nodes()[static_cast<size_t>(pillar)].id, "pillar_left");
    EXPECT_EQ(s.SelectAt({40, 40}), -1);
    EXPECT_EQ(s.selected, -1);
}

TEST_F(EditorFixture, SelectionIsSafe) {
    auto& s = Open("scenes/001.json");
    // Empty space holds only the level's furniture (the camera's background, the game area):
    // locked, so a click there deselects instead of picking them.
    ASSERT_GE(s.SelectAt({0, 4}), 0);
    // This follows a successful pick, so the -1 below shows that the click cleared the selection
    // and not that nothing had been selected yet.
    EXPECT_EQ(s.SelectAt({3.5f, 2.0f}), -1);
    EXPECT_EQ(s.selected, -1);
    // Nothing has called SetLocked so far: these two are locked from the moment the level is
    // opened.
    EXPECT_TRUE(s.Locked(Node("camera")));
    EXPECT_TRUE(s.Locked(Node("game_area")));
    EXPECT_FALSE(s.Locked(Node("goal")));
    // Unlocked, the camera is picked; locked again, it is not.
    s.SetLocked(Node("camera"), false);
    EXPECT_EQ(s.SelectAt({3.5f, 2.0f}), Node("camera"));
    s.SetLocked(Node("camera"), true);
    EXPECT_EQ(s.SelectAt({3.5f, 2.1f}), -1);
    // A locked object is passed over where it overlaps another.
    s.SetLocked(Node("goal"), true);
    // Only the goal is ruled out. What lies beneath it, if anything, is left open, so the test
    // does not depend on the rest of the level at that point.
    EXPECT_NE(s.SelectAt({0, 4}), Node("goal"));
    s.SetLocked(Node("goal"), false);
    s.Deselect();
    EXPECT_EQ(s.selected, -1);
}

TEST_F(EditorFixture, ClickingTheSameSpotAgainCyclesThroughWhatOverlaps) {
    auto& s = Open("scenes/001.json");
    std::string error;
    // The bonus star moved onto the goal: both lie under one point.
    ASSERT_TRUE(s.MoveTo(Node("bonus_1"), {0, 4}, error)) << error;
    // Three clicks on one point with two objects under it: the second must move on to the other
    // object, and the third must wrap round to the first.
    int first = s.SelectAt({0, 4});
    int second = s.SelectAt({0, 4});
    int third = s.SelectAt({0, 4});
    EXPECT_NE(first, second);
    EXPECT_EQ(first, third);
    // Held as a set because the test does not fix which of the two lies on top, only that both are
    // reached.
    std::set<int> seen{first, second};
    EXPECT_TRUE(seen.count(Node("goal")) && seen.count(Node("bonus_1")));
}

TEST_F(EditorFixture, AMovedObjectTakesItsColliderAlongAtOnce) {
    auto& s = Open("scenes/001.json");
    std::string error;
    int pillar = Node("pillar_left");
    // Shows that the pillar really was at this point, so the later check that the place is empty
    // means something.
    ASSERT_EQ(s.SelectAt({-2.2f, 1.0f}), pillar);
    ASSERT_TRUE(s.MoveTo(pillar, {-4.0f, 3.0f}, error)) << error;
    // Asked before any frame has run: MoveTo itself must carry the collider along, since an editor
    // query cannot wait for a physics step.
    Collider2D* hit = Physics2D::OverlapPoint({-4.0f, 3.0f});
    ASSERT_NE(hit, nullptr) << "queries (clicks, the guide, the lights' shadows) see the new place";
    // Tested by ancestry, so that a collider on any part of the pillar counts as a hit on it.
    EXPECT_TRUE(hit->transform()->IsChildOf(s.object(pillar)->transform()));
    EXPECT_EQ(Physics2D::OverlapPoint({-2.2f, -0.5f}), nullptr);
    session->Frame();  // the view draws again
    // Picking is checked only after a frame has been drawn, unlike the collider query above, which
    // must be right at once.
    EXPECT_NE(s.SelectAt({-2.2f, 1.0f}), pillar) << "the old place is empty";
    EXPECT_EQ(s.SelectAt({-4.0f, 3.0f}), pillar);
}

TEST_F(EditorFixture, TheInspectorShowsTheValueTheGameUsesWhereTheFileSetsNone) {
    // The body sets gravityScale and nothing else, so one component gives both a value from the
    // file and values that have to come from defaults.
    project.Write("scenes/body.json", R"({"objects": [{"id": "cam", "template": "camera"},
        {"id": "body", "components": [{"type": "Rigidbody2D", "gravityScale": 2}]}]})");
    auto& s = Open("scenes/body.json");
    int body = Node("body");
    const Component* rb = On<Rigidbody2D>(s, body);
    ASSERT_NE(rb, nullptr);
    // The first component's entry in the form the inspector gets it; SettingValue takes this
    // beside the live component, to tell a written value from a default.
    Doc entry = s.Effective(body)["components"][0];
    struct Case {
        const char* setting;
        Doc shown;
        bool written;
    };
    const Case cases[] = {
        {"gravityScale", Doc(2), true},   // the file's value
        {"mass", Doc(1.0), false},        // the registry's defaults, not 0 or off
        {"simulated", Doc(true), false},
    };
    for (const Case& c : cases) {
        // Starts as the opposite of what is expected, so a call that never sets the flag fails the
        // check.
        bool written = !c.written;
        Doc shown = s.SettingValue(*rb, entry, c.setting, written);
        EXPECT_EQ(written, c.written) << c.setting;
        EXPECT_EQ(shown, c.shown) << c.setting;
    }
}

TEST_F(EditorFixture, AnOutOfRangeValueIsRefusedAsItIsTypedWithTheLoadersReason) {
    project.Write("scenes/kinds.json", kKindsScene);
    auto& s = Open("scenes/kinds.json");
    std::string error;
    int lamp = Node("lamp");
    // The width is negative. The refusal has to happen at the edit, not at the next save or load,
    // and its message must name component and setting.
    EXPECT_FALSE(s.SetSetting(lamp, "BoxCollider2D", 0, "size", Doc::parse("[-1, 1]"), error));
    EXPECT_NE(error.find("BoxCollider2D.size"), std::string::npos) << error;
    EXPECT_FALSE(s.model().dirty()) << "nothing was written into the level";
    EXPECT_EQ(On<BoxCollider2D>(s, lamp)->size.x, 1.0f) << "the live collider keeps its value";
    // The same setting with a valid size goes through, so it was the value that was refused, not
    // the edit, and the refusal left nothing behind that blocks the next one.
    EXPECT_TRUE(s.SetSetting(lamp, "BoxCollider2D", 0, "size", Doc::parse("[2, 1]"), error)) << error;
}

TEST_F(EditorFixture, MoveAndRotateAreSmallDiffsAndLoadBack) {
    std::string before = ReadText(Path("scenes/001.json"));
    auto& s = Open("scenes/001.json");
    std::string error;
    int bonus = Node("bonus_1");
    s.model().BeginGesture();  // a drag: many moves, one undo step
    // Five moves, to x = 0, 0.25, 0.5, 0.75 and 1. Between BeginGesture and EndGesture they make
    // up one undo step, which the single Undo for the drag further down relies on.
    for (float x = 0; x <= 1.0f; x += 0.25f) ASSERT_TRUE(s.MoveTo(bonus, {x, 0.5f}, error)) << error;
    s.model().EndGesture();
    ASSERT_TRUE(s.RotateTo(Node("pillar_left"), 30, error)) << error;
    EXPECT_NEAR(s.object(bonus)->transform()->position().x, 1.0f, 1e-5f);
    EXPECT_NEAR(s.object(Node("pillar_left"))->transform()->eulerAngles().z, 30.0f, 1e-3f);
    ASSERT_TRUE(s.Save(error)) << error;

    // The expected file: the original with exactly those values changed.
    Doc expected = Doc::parse(before);
    ById(expected, "bonus_1")["position"] = Doc::array({1.0, 0.5});
    ById(expected, "pillar_left")["rotation"] = 30.0;
    std::string written = ReadText(Path("scenes/001.json"));
    // Any rewriting beyond the two values, such as reordered keys or filled-in defaults, would
    // make the text differ.
    EXPECT_EQ(written, data::CanonicalText(expected));
    int changed = 0;
    std::istringstream a(data::CanonicalText(Doc::parse(before))), b(written);
    for (std::string la, lb; std::getline(a, la) && std::getline(b, lb);) changed += la != lb;
    EXPECT_EQ(changed, 2) << "a move and a turn rewrote more than their own lines";

    // A scale keeps the form of the file's value.
    ASSERT_TRUE(s.ScaleTo(bonus, {2, 2}, error)) << error;
    // The object had no scale in the file. The edit adds the key, and the undo below must remove
    // it again, not leave a scale of 1 written out.
    EXPECT_EQ(s.object(bonus)->transform()->localScale().x, 2.0f);
    EXPECT_EQ(ById(s.model().doc(), "bonus_1")["scale"], Doc::parse("[2.0, 2.0]"));
    ASSERT_TRUE(s.Undo());
    EXPECT_FALSE(ById(s.model().doc(), "bonus_1").contains("scale"));

    // Snapping puts a move on the grid.
    s.grid = 0.5f;
    // With a grid of 0.5, x = 1.3 is 2.6 steps, which rounds to 3 and gives 1.5; y = 0.2 is 0.4
    // steps, which rounds to 0.
    ASSERT_TRUE(s.MoveTo(bonus, {1.3f, 0.2f}, error));
    EXPECT_NEAR(s.object(bonus)->transform()->position().x, 1.5f, 1e-5f);
    EXPECT_NEAR(s.object(bonus)->transform()->position().y, 0.0f, 1e-5f);
    // Undo takes back the snapped move, then the turn, then the whole drag.
    ASSERT_TRUE(s.Undo() && s.Undo());
    // The history reaches back across the Save above: saving does not empty it. The scale is no
    // longer in it, having been undone already.
    EXPECT_NEAR(s.object(Node("pillar_left"))->transform()->eulerAngles().z, 0.0f, 1e-3f);
    ASSERT_TRUE(s.Undo());
    // The model is back at the original, while the file on disk still holds the saved move and
    // turn.
    EXPECT_EQ(s.model().doc(), Doc::parse(before));

    // Opening the level again reads that saved file, so the bonus is at (1, 0.5) although the
    // editor had undone the move.
    auto& again = Open("scenes/001.json");
    EXPECT_NEAR(again.object(Node("bonus_1"))->transform()->position().x, 1.0f, 1e-5f);
    EXPECT_NEAR(again.object(Node("bonus_1"))->transform()->position().y, 0.5f, 1e-5f);
}

TEST_F(EditorFixture, EverySettingKindEditsTheLiveComponent) {
    // A small scene of its own, because no single shipped level has to contain each kind of
    // setting that the table below edits.
    project.Write("scenes/kinds.json", kKindsScene);
    auto& s = Open("scenes/kinds.json");
    ASSERT_FALSE(s.nodes().empty());
    int lamp = Node("lamp"), spawner = Node("spawner"), track = Node("track"), cam = Node("cam");
    struct Case {
        int node;
        const char* type;
        const char* setting;
        const char* value;
        std::function<bool()> live;
    };
    // Each row gives the new value as JSON text and a check on the live component. The checks look
    // the component up when they run, after the edit. The layer mask row expects one bit per named
    // layer: Default is bit 0 and Mirror bit 17, so 1 + 131072 = 131073. The last row covers
    // "enabled", which is edited like any other setting.
    std::vector<Case> cases = {
        {lamp, "Light2D", "Range", "7.5", [&] { return On<Light2D>(s, lamp)->Range == 7.5f; }},
        {lamp, "SpriteRenderer", "sortingOrder", "3", [&] { return On<SpriteRenderer>(s, lamp)->sortingOrder == 3; }},
        {lamp, "BoxCollider2D", "isTrigger", "true", [&] { return On<BoxCollider2D>(s, lamp)->isTrigger; }},
        {lamp, "SpriteRenderer", "color", "[1, 0, 0, 1]", [&] { return On<SpriteRenderer>(s, lamp)->color.g == 0; }},
        {lamp, "BoxCollider2D", "size", "[2, 3]", [&] { return On<BoxCollider2D>(s, lamp)->size.y == 3; }},
        {spawner, "InstantiateOnTap", "relativePos", "[0, 2, 0]", [&] { return On<InstantiateOnTap>(s, spawner)->relativePos.y == 2; }},
        {cam, "Camera", "clearFlags", "\"Nothing\"", [&] { return On<Camera>(s, cam)->clearFlags == CameraClearFlags::Nothing; }},
        {cam, "Camera", "cullingMask", "[\"Default\", \"Mirror\"]", [&] { return On<Camera>(s, cam)->cullingMask.value == ((1u << 0) | (1u << 17)); }},
        {track, "TranslateTrackSetup", "target", "\"other_mover\"",
         [&] { return On<TranslateTrackSetup>(s, track)->target.get() == On<TranslateBackAndForth>(s, Node("other_mover")); }},
        {spawner, "InstantiateOnTap", "prefab", "{\"template\": \"wall\"}",
         [&] { return On<InstantiateOnTap>(s, spawner)->prefab && On<InstantiateOnTap>(s, spawner)->prefab->name() == "Wall"; }},
        {lamp, "SpriteRenderer", "sprite", "\"ring\"", [&] { return On<SpriteRenderer>(s, lamp)->sprite != nullptr; }},
        {lamp, "SpriteRenderer", "enabled", "false", [&] { return !On<SpriteRenderer>(s, lamp)->enabled(); }},
    };
    for (auto& c : cases) {
        std::string error;
        // The 0 is the index among components of the same type on the object, not among all its
        // components. An edit that fails stops the test, since its live check would only repeat
        // the failure.
        ASSERT_TRUE(s.SetSetting(c.node, c.type, 0, c.setting, Doc::parse(c.value), error)) << c.setting << ": " << error;
        EXPECT_TRUE(c.live()) << c.type << "." << c.setting << " did not reach the live component";
    }
    // A value that does not fit is refused and leaves the model as it was.
    Doc before = s.model().doc();
    std::string error;
    EXPECT_FALSE(s.SetSetting(cam, "Camera", 0, "clearFlags", Doc("Sometimes"), error));
    // The message has to offer the names that would be accepted, not only reject the one given.
    EXPECT_NE(error.find("SolidColor"), std::string::npos) << error;
    // A well-formed id that belongs to no object in the scene is refused just like a wrong type.
    EXPECT_FALSE(s.SetSetting(track, "TranslateTrackSetup", 0, "target", Doc("nobody"), error));
    EXPECT_EQ(s.model().doc(), before);

    ASSERT_TRUE(s.Save(error)) << error;
    // Loading from disk shows that the values were written in a form the loader reads back, the
    // reference between two objects included.
    auto& again = Open("scenes/kinds.json");
    EXPECT_EQ(On<Light2D>(again, Node("lamp"))->Range, 7.5f);
    EXPECT_EQ(On<Camera>(again, Node("cam"))->clearFlags, CameraClearFlags::Nothing);
    EXPECT_EQ(On<TranslateTrackSetup>(again, Node("track"))->target.get(), On<TranslateBackAndForth>(again, Node("other_mover")));
}

// The inspector picks each setting's widget by the kind its codec declares, and lists an
// enumeration's names as the codec reads them: every registered setting, checked against the codec.
TEST_F(EditorFixture, EverySettingCarriesItsCodecsKindAndEnumerationNames) {
    Open("scenes/001.json");  // the whole game registered
    // Pairs the type name a codec reports with the kind the inspector relies on. A codec with a
    // new kind needs a row here, because names that are not listed are expected to be Json.
    const std::map<std::string, SettingKind> byName = {
        {"bool", SettingKind::Bool}, {"int", SettingKind::Int}, {"float", SettingKind::Float}, {"string", SettingKind::String},
        {"vector2", SettingKind::Vector2}, {"vector3", SettingKind::Vector3}, {"colour", SettingKind::Colour},
        {"layer mask", SettingKind::LayerMask}, {"enumeration", SettingKind::Enumeration},
        {"object reference", SettingKind::ObjectReference}, {"transform reference", SettingKind::TransformReference},
        {"component reference", SettingKind::ComponentReference}, {"asset name", SettingKind::AssetName}};
    size_t enums = 0;
    for (const ComponentType* type : ComponentRegistry::Global().All())
        for (const SettingInfo& s : type->settings()) {
            auto it = byName.find(s.typeName);
            EXPECT_EQ(s.kind, it == byName.end() ? SettingKind::Json : it->second) << type->name() << "." << s.name;
            if (s.kind != SettingKind::Enumeration) {
                // Names on another kind of setting would be wrong, as the list belongs to
                // enumerations alone.
                EXPECT_TRUE(s.valueNames.empty()) << type->name() << "." << s.name;
                continue;
            }
            ++enums;
            // Each name reads back as its own value.
            auto c = type->Create();
            // The component stands alone, outside any scene, which is enough for reading and
            // writing a plain value.
            for (size_t i = 0; i < s.valueNames.size(); ++i) {
                std::string error;
                // A reader that resolves nothing: references fail with the message "none" and
                // layers give -1. Enumeration names need no scene to be read, so one that asks for
                // a lookup shows up as a failure.
                struct NoRefs : SettingReader {
                    GameObject* ResolveObject(const nlohmann::json&, std::string& e) override { return e = "none", nullptr; }
                    std::shared_ptr<void> ResolveAsset(std::type_index, const std::string&, std::string& e) override {
                        return e = "none", nullptr;
                    }
                    int LayerIndex(const std::string&) const override { return -1; }
                } reader;
                ASSERT_TRUE(s.read(*c, nlohmann::json(s.valueNames[i]), reader, error)) << s.valueNames[i] << ": " << error;
                nlohmann::json back;
                s.write(*c, back);
                // Written back, the value is a number that must equal the name's place in the
                // list, so enumeration values run 0, 1, 2 in the order of their names. For the
                // camera's clearFlags, "SolidColor" gives 0 and "Nothing" gives 1.
                EXPECT_EQ(back, static_cast<int>(i)) << type->name() << "." << s.name;
            }
        }
    // Fails if the loop met no enumeration, in which case the round trip above would never have
    // run.
    EXPECT_GT(enums, 0u);
    // One setting is checked against names spelled out here, since the loop compares the codec
    // only with itself and would not notice a missing name at the end of the list.
    const SettingInfo* flags = ComponentRegistry::Global().Find("Camera")->FindSetting("clearFlags");
    ASSERT_NE(flags, nullptr);
    EXPECT_EQ(flags->valueNames, (std::vector<std::string>{"SolidColor", "Nothing"}));
}

TEST_F(EditorFixture, AnEditInsideAnInstanceIsWrittenAsAnOverride) {
    auto& s = Open("scenes/001.json");
    std::string error;
    int light = Node("light_top");  // the root of the light template
    ASSERT_TRUE(s.nodes()[static_cast<size_t>(light)].instanceRoot());
    // The node is the instance's root, so the value belongs under the id of the template's own
    // root: overrides, then "light", then Light2D, then Intensity.
    ASSERT_TRUE(s.SetSetting(light, "Light2D", 0, "Intensity", Doc(0.5), error)) << error;
    EXPECT_EQ(On<Light2D>(s, light)->Intensity, 0.5f);
    // A part inside an instance is addressed by the instance's id, a slash and the part's id.
    int edge = Node("pillar_left/edge");
    // SetField is for keys of the object itself, such as active; SetSetting is for those of a
    // component.
    ASSERT_TRUE(s.SetField(edge, "active", Doc(false), error)) << error;
    EXPECT_FALSE(s.object(Node("pillar_left/edge"))->activeSelf());
    ASSERT_TRUE(s.Save(error)) << error;

    Doc written = Doc::parse(ReadText(Path("scenes/001.json")));
    const Doc& lightEntry = ById(written, "light_top");
    EXPECT_EQ(lightEntry["template"], "light");  // still an instance
    EXPECT_EQ(lightEntry["overrides"]["light"]["Light2D"]["Intensity"], 0.5);
    EXPECT_EQ(lightEntry["overrides"]["light"]["Light2D"]["Range"], 14);  // the other overrides kept
    EXPECT_EQ(ById(written, "pillar_left")["overrides"]["edge"]["active"], false);
    // Had the edit copied the template's components into the entry, the pillar would no longer
    // follow changes made to the template.
    EXPECT_FALSE(ById(written, "pillar_left").contains("components"));

    // Loads the overrides back through the real loader, so the form they are written in is also
    // the form it applies.
    auto& again = Open("scenes/001.json");
    EXPECT_EQ(On<Light2D>(again, Node("light_top"))->Intensity, 0.5f);
    EXPECT_FALSE(again.object(Node("pillar_left/edge"))->activeSelf());
}

TEST_F(EditorFixture, AnOverriddenValueIsMarkedAndRevertsToTheTemplates) {
    auto& s = Open("scenes/001.json");
    std::string error;
    // These indices serve the table below. After an edit the nodes are looked up by id again, so
    // the test does not depend on indices staying the same.
    const int low = Node("light_low"), bulb = Node("light_low/bulb"), wall = Node("pillar_left");
    // Level 1 overrides the lower light's range and colour, and switches its bulb off.
    struct Case {
        int node;
        const char* type;  // "" for a placement key
        const char* key;
        bool overridden;
    } cases[] = {
        {low, "Light2D", "Range", true},   {low, "Light2D", "LightColor", true}, {low, "Light2D", "Angle", false},
        {bulb, "", "active", true},        {bulb, "", "position", false},        {wall, "BoxCollider2D", "size", true},
        {wall, "BoxCollider2D", "material", false}, {Node("rig"), "", "position", false},  // an instance's own place is no override
    };
    for (const Case& c : cases) EXPECT_EQ(s.Overridden(c.node, c.type, c.key), c.overridden) << c.key;

    // Reverting removes the key from the file's entry and gives the live component the template's
    // value in the same step.
    ASSERT_TRUE(s.RevertOverride(low, "Light2D", "Range", error)) << error;
    EXPECT_EQ(On<Light2D>(s, Node("light_low"))->Range, 9.0f) << "the template's range, live";
    EXPECT_FALSE(s.Overridden(Node("light_low"), "Light2D", "Range"));
    EXPECT_TRUE(s.Overridden(Node("light_low"), "Light2D", "LightColor")) << "the other overrides stay";
    ASSERT_TRUE(s.RevertOverride(Node("light_low/bulb"), "", "active", error)) << error;
    EXPECT_TRUE(s.object(Node("light_low/bulb"))->activeSelf());
    // The key went with the first revert, so a second finds nothing to do and must report that,
    // not succeed quietly.
    EXPECT_FALSE(s.RevertOverride(Node("light_low/bulb"), "", "active", error)) << "nothing left to revert";
    const Doc& entry = ById(s.model().doc(), "light_low");
    EXPECT_FALSE(entry["overrides"].contains("bulb")) << "an emptied override goes";
    EXPECT_FALSE(entry["overrides"]["light"]["Light2D"].contains("Range"));

    // Every override of an instance reverted: no "overrides" key is left.
    for (const char* key : {"size"}) ASSERT_TRUE(s.RevertOverride(Node("pillar_left"), "BoxCollider2D", key, error)) << error;
    // The pillar's overrides are its collider's size, its sprite's size and the size of its edge's
    // sprite. They are reverted one by one, and only when the last has gone may the "overrides"
    // key itself disappear.
    ASSERT_TRUE(s.RevertOverride(Node("pillar_left"), "SpriteRenderer", "size", error)) << error;
    ASSERT_TRUE(s.RevertOverride(Node("pillar_left/edge"), "SpriteRenderer", "size", error)) << error;
    EXPECT_FALSE(ById(s.model().doc(), "pillar_left").contains("overrides"));
    ASSERT_TRUE(s.Save(error)) << error;
    auto& again = Open("scenes/001.json");
    EXPECT_EQ(On<Light2D>(again, Node("light_low"))->Range, 9.0f);
    // A freshly opened level has an empty history: the reverts made before it was opened again
    // cannot be undone.
    EXPECT_TRUE(again.Undo() == false);
    // A revert is one undo step.
    ASSERT_TRUE(again.RevertOverride(Node("light_low"), "Light2D", "LightColor", error)) << error;
    ASSERT_TRUE(again.Undo());
    // Undo must bring back the key in the document, not only the colour on the live light, or the
    // setting would no longer be marked.
    EXPECT_TRUE(again.Overridden(Node("light_low"), "Light2D", "LightColor"));
}

TEST_F(EditorFixture, AddDuplicateDeleteReparentAndUndoRedo) {
    auto& s = Open("scenes/001.json");
    // The document and the number of live objects are both kept, since an undo could restore the
    // text and still leave objects behind in the scene.
    Doc original = s.model().doc();
    size_t objects = session->runtime().objects().size();
    std::string error;

    // Returns the index of the new node, or a negative number with the reason in error. The id
    // comes from the template's name, and a number is added once that is taken: "wall", then
    // "wall_2".
    int wall = s.AddTemplate("wall", {1, 1}, error);
    ASSERT_GE(wall, 0) << error;
    EXPECT_EQ(s.nodes()[static_cast<size_t>(wall)].id, "wall");
    EXPECT_EQ(s.object(wall)->name(), "Wall");
    EXPECT_NEAR(s.object(wall)->transform()->position().x, 1.0f, 1e-5f);
    int copy = s.Duplicate(wall, error);
    ASSERT_GE(copy, 0) << error;
    EXPECT_EQ(s.nodes()[static_cast<size_t>(copy)].id, "wall_2");
    // The original is at x = 1 and the copy is set half a unit to the side, which gives 1.5, so
    // the two do not hide each other.
    EXPECT_NEAR(s.object(copy)->transform()->position().x, 1.5f, 1e-5f);  // beside its original
    // The new parent has a place of its own, so the copy's local position has to be worked out
    // afresh for it to stay where it was in the world.
    ASSERT_TRUE(s.Reparent(copy, Node("goal"), error)) << error;
    EXPECT_EQ(s.object(Node("wall_2"))->transform()->parent(), s.object(Node("goal"))->transform());
    EXPECT_NEAR(s.object(Node("wall_2"))->transform()->position().x, 1.5f, 1e-4f);  // kept its place
    ASSERT_TRUE(s.Delete(Node("bonus_1"), error)) << error;
    EXPECT_EQ(s.FindNode("bonus_1"), -1);
    // A part belongs to the template, not to this level's list. The refusal must also leave the
    // history alone, as the undo count below shows.
    EXPECT_FALSE(s.Delete(Node("goal/glow"), error));  // a part of an instance
    Doc edited = s.model().doc();

    // Four steps for four edits: add, duplicate, reparent and delete. The refused delete adds
    // none, so four undos reach the original and a fifth has nothing left.
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(s.Undo());
    EXPECT_EQ(s.model().doc(), original);
    EXPECT_FALSE(s.Undo());
    EXPECT_EQ(session->runtime().objects().size(), objects);
    // Redo runs the same four edits forwards and must end at the same document, ids included.
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(s.Redo());
    EXPECT_EQ(s.model().doc(), edited);
    EXPECT_GE(s.FindNode("wall_2"), 0);

    ASSERT_TRUE(s.Save(error)) << error;
    auto& again = Open("scenes/001.json");
    EXPECT_EQ(again.object(Node("wall_2"))->transform()->parent(), again.object(Node("goal"))->transform());
    EXPECT_EQ(again.FindNode("bonus_1"), -1);

    // A new edit after an undo starts a new history: the undone edit cannot come back over it.
    ASSERT_TRUE(again.Delete(Node("wall_2"), error)) << error;
    // Brings wall_2 back and leaves its deletion waiting to be redone.
    ASSERT_TRUE(again.Undo());
    EXPECT_TRUE(again.model().canRedo());
    // This new edit has to drop the deletion that was waiting.
    ASSERT_GE(again.AddTemplate("wall", {2, 2}, error), 0) << error;
    EXPECT_FALSE(again.model().canRedo());
    EXPECT_FALSE(again.Redo());
    // Still there: the dropped deletion was not applied by the refused redo.
    EXPECT_GE(again.FindNode("wall_2"), 0);
}

TEST_F(EditorFixture, DeletingAReferencedObjectIsRefusedAndSaveValidates) {
    project.Write("scenes/kinds.json", kKindsScene);
    auto& s = Open("scenes/kinds.json");
    std::string before = ReadText(Path("scenes/kinds.json"));
    Doc doc = s.model().doc();
    std::string error;
    // The track's target names the mover, so deleting it would leave a reference to nothing. The
    // message must say which object is meant, and neither document nor scene may change.
    EXPECT_FALSE(s.Delete(Node("mover"), error));
    EXPECT_NE(error.find("mover"), std::string::npos) << error;
    EXPECT_EQ(s.model().doc(), doc);
    EXPECT_GE(s.FindNode("mover"), 0);
    // A model edited past the live checks still cannot be written broken.
    editor::Node track = s.nodes()[static_cast<size_t>(Node("track"))];
    // Goes straight to the model, past the checks that EditorScene makes against the live scene.
    // The model accepts a target that does not exist, which leaves it to Save to find the error.
    ASSERT_TRUE(s.model().SetSetting(track, "TranslateTrackSetup", 0, "target", Doc("ghost"), error));
    EXPECT_FALSE(s.Save(error));
    EXPECT_NE(error.find("ghost"), std::string::npos) << error;
    // Validation comes before the level is replaced: the old file is intact, and no temporary file
    // is left beside it.
    EXPECT_EQ(ReadText(Path("scenes/kinds.json")), before);
    EXPECT_FALSE(std::filesystem::exists(Path("scenes/kinds.json") + ".saving"));
}

TEST_F(EditorFixture, AFileChangedOnDiskIsReloadedKeepingTheSelection) {
    auto& s = Open("scenes/001.json");
    s.selected = Node("goal");
    std::string error;
    // The file is as it was loaded, so there is nothing to reload and the result is false.
    EXPECT_FALSE(s.ReloadIfChanged(error));
    Doc other = Doc::parse(ReadText(Path("scenes/001.json")));
    ById(other, "goal")["position"] = Doc::array({0.5, 3.5});
    auto& list = other["objects"];
    // Removing an object other than the selected one can shift the indices of those after it, so
    // the selection cannot be kept as a bare index.
    list.erase(std::find(list.begin(), list.end(), ById(other, "bonus_1")));  // someone removed bonus_1
    // Leaves time between the load and the rewrite, so that the new file can be told from the old
    // by its time stamp.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    { std::ofstream(Path("scenes/001.json"), std::ios::binary | std::ios::trunc) << other.dump(1); }
    ASSERT_TRUE(s.ReloadIfChanged(error)) << error;
    ASSERT_GE(s.selected, 0);
    // The selection is followed by id: whatever index the goal has after the reload, it is the
    // goal that stays selected.
    EXPECT_EQ(s.nodes()[static_cast<size_t>(s.selected)].id, "goal");
    EXPECT_NEAR(s.object(s.selected)->transform()->position().x, 0.5f, 1e-5f);
    EXPECT_EQ(s.FindNode("bonus_1"), -1);

    // A broken file on disk is reported and changes nothing.
    LogCapture log;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    { std::ofstream(Path("scenes/001.json"), std::ios::binary | std::ios::trunc) << "{\"objects\": [ {\"template\": \"nope\"} ]}"; }
    Doc kept = s.model().doc();
    // False is also the answer for an unchanged file; here it means that the reload was refused,
    // and error carries the reason.
    EXPECT_FALSE(s.ReloadIfChanged(error));
    EXPECT_NE(error.find("nope"), std::string::npos) << error;
    EXPECT_EQ(s.model().doc(), kept);
    EXPECT_GE(s.FindNode("goal"), 0);
    // Undo goes back to what the editor had before the reload.
    ASSERT_TRUE(s.Undo());
    // The good reload is one undo step and the refused one is none. Otherwise this undo would land
    // on the reloaded level, which has no bonus_1.
    EXPECT_GE(s.FindNode("bonus_1"), 0);
}

TEST_F(EditorFixture, AFileChangedOnDiskNeverTakesUnsavedEditsAway) {
    auto& s = Open("scenes/001.json");
    std::string error;
    // Not saved, so the model now holds something that the disk does not.
    ASSERT_TRUE(s.MoveTo(Node("goal"), {1.0f, 4.0f}, error)) << error;
    Doc edited = s.model().doc();
    Doc other = Doc::parse(ReadText(Path("scenes/001.json")));
    // The same object is moved to another place on disk, so the two versions conflict and neither
    // could be taken without losing the other.
    ById(other, "goal")["position"] = Doc::array({-1.0, 3.0});
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    { std::ofstream(Path("scenes/001.json"), std::ios::binary | std::ios::trunc) << other.dump(1); }
    EXPECT_FALSE(s.ReloadIfChanged(error));
    EXPECT_NE(error.find("unsaved edits are kept"), std::string::npos) << error;
    EXPECT_EQ(s.model().doc(), edited);
    // The live scene is checked as well as the document: a reload stopped halfway could leave the
    // two apart.
    EXPECT_NEAR(s.object(Node("goal"))->transform()->position().x, 1.0f, 1e-5f);
}

TEST_F(EditorFixture, TheTrackSetupActionWritesTheLayoutItMade) {
    auto& s = Open("scenes/014.json");
    std::string error;
    // Finds the track's entry in the current document on each call, since an edit or undo may
    // replace what an earlier reference pointed to. The return type is spelled out to give a
    // reference, not a copy.
    auto entry = [&]() -> const Doc& {
        for (auto& o : s.model().doc()["objects"])
            if (o.value("id", "") == "track") return o;
        throw std::runtime_error("level 14 has no track");
    };
    // A copy, not a reference, because it has to keep the entry as it was before the edits.
    const Doc before = entry();
    int mover = Node("track/mover"), rail = Node("track/rail");
    ASSERT_TRUE(s.SetSetting(mover, "TranslateBackAndForth", 0, "destination", Doc::array({0, 2, 0}), error)) << error;
    // Fetched after the destination was set, so the action runs on the component that the rail
    // holds at that moment.
    Component* setup = s.object(rail)->GetComponent<TranslateTrackSetup>();
    ASSERT_NE(setup, nullptr);
    // Runs the component's own action on the live scene, then records what it moved, turned or
    // scaled as overrides of the track.
    ASSERT_TRUE(s.RunAction(rail, setup, "Setup", error)) << error;
    Vec3 tip2 = s.object(Node("track/track_tip2"))->transform()->position();
    // The destination is an offset from the mover's own place: (0, 2, 0) puts the end of the path
    // two units above it, and the second tip has to sit there.
    Vec3 end = s.object(mover)->transform()->position() + Vec3{0, 2, 0};
    EXPECT_NEAR((tip2 - end).magnitude(), 0, 1e-4f);
    const Doc& ov = entry()["overrides"];
    EXPECT_NEAR(ov["rail"]["rotation"].get<double>(), 180.0, 0.01);  // turned to point up the path
    EXPECT_NEAR(ov["track_body"]["scale"][1].get<double>(), 8.0, 1e-3);
    EXPECT_EQ(ov["track_body"]["scale"].size(), 3u);  // written in the form it had
    // One undo takes back the whole layout, the next the destination.
    ASSERT_TRUE(s.Undo());
    // Only the rail is compared, because the edited destination is still in place at this point
    // and the whole entry would differ.
    EXPECT_EQ(entry()["overrides"]["rail"], before["overrides"]["rail"]);
    ASSERT_TRUE(s.Undo());
    // With both steps undone the entry equals the copy, so the action left behind no overrides
    // that were not there before.
    EXPECT_EQ(entry(), before);
}

// A link planted at the name a save writes to first must not carry the level out of the
// project: the save writes the level itself, the file the link named stays as it was, and the
// level is a regular file afterwards.
TEST_F(EditorFixture, SaveNeverWritesThroughALinkPlantedAtItsTemporaryName) {
    namespace fs = std::filesystem;
    TempProject elsewhere;
    elsewhere.Write("victim.json", "victim");
    fs::path victim = fs::path(elsewhere.root()) / "victim.json";
    auto& s = Open("scenes/001.json");
    // Planted after the level is opened and before it is saved, so the save itself meets the link.
    fs::create_symlink(victim, Path("scenes/001.json.saving"));
    std::string error;
    ASSERT_TRUE(s.MoveTo(Node("goal"), {1.25f, 2.5f}, error)) << error;
    ASSERT_TRUE(s.Save(error)) << error;
    EXPECT_EQ(ReadText(victim), "victim");
    // symlink_status looks at the name itself without following it, so a level that had been
    // replaced by a link would show as a link and fail.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(Path("scenes/001.json"))));
    // The edit did reach the level, so the victim was not spared merely because nothing was
    // written.
    EXPECT_NE(ReadText(Path("scenes/001.json")).find("1.25"), std::string::npos);
    // Looked at without following as well, so even a link whose target is gone would still count
    // as existing.
    EXPECT_FALSE(fs::exists(fs::symlink_status(Path("scenes/001.json.saving"))));
}

// A save that cannot complete leaves the level exactly as it was and says why.
TEST_F(EditorFixture, ASaveThatCannotCreateItsTemporaryFileKeepsTheOldLevel) {
    namespace fs = std::filesystem;
    std::string before = ReadText(Path("scenes/001.json"));
    auto& s = Open("scenes/001.json");
    // A directory under the temporary name cannot be opened as a file, so the save has to give up
    // before it touches the level.
    fs::create_directory(Path("scenes/001.json.saving"));
    std::string error;
    ASSERT_TRUE(s.MoveTo(Node("goal"), {1.25f, 2.5f}, error)) << error;
    EXPECT_FALSE(s.Save(error));
    // The message names the step that failed, so the user learns that the level was not saved and
    // why.
    EXPECT_NE(error.find("not saved: cannot create"), std::string::npos) << error;
    EXPECT_EQ(ReadText(Path("scenes/001.json")), before);
}
