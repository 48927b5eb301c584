// The editor as a whole, headless: a frame with the panels and the selected components'
// markers drawn into the picture, and Play/Stop from the edited state.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "app/editor.h"
#include "editor/editor_view.h"
#include "editor_fixture.h"
#include "platform/render/render_system.h"
#include "platform/render/camera.h"
#include "platform/scene/log.h"
#include "platform/scene/runtime.h"
#include "platform/scene/transform.h"

using namespace glint;
using namespace glint::test;

namespace {

// A level with one marker-drawing component per object, so selecting an id picks out exactly one
// marker. Its positions and settings feed the expected values in the test's cases table, and
// changing one means changing the other.
const char* kMarkersScene = R"({
 "name": "Markers",
 "objects": [
  {"id": "camera", "template": "camera"},
  {"id": "spawner", "position": [2, 1], "components": [{"type": "InstantiateOnTap", "relativePos": [0, 1, 0]}]},
  {"id": "mover", "position": [-1, -2], "components": [{"type": "TranslateBackAndForth", "destination": [0, 3, 0]}]},
  {"id": "comet", "position": [0, -4], "components": [{"type": "SetInitialVelocity", "localDir": [1, 0, 0], "speed": 3}]}
 ]
})";

// What the editor should draw for one selected object. A radius above 0 has the segments checked
// as a circle, and 0 has them checked as a straight line from centre to end.
struct Marker {
    const char* select;
    Vec2 centre;     // of the wire sphere; for a line, its start
    float radius;    // 0: a line
    Vec2 end;        // the line's end
    Color color;
};

// Compares each channel within 0.01 and leaves alpha out.
bool Near(Color a, Color b) { return std::fabs(a.r - b.r) < 0.01f && std::fabs(a.g - b.g) < 0.01f && std::fabs(a.b - b.b) < 0.01f; }

}  // namespace

// Each case starts its own editor with one object selected, then checks the marker twice: as the
// list of segments handed over for drawing, and as pixels read back from the finished frame.
TEST_F(EditorFixture, AFrameOfTheEditorDrawsTheSelectedComponentsMarkers) {
    // Has to be in place before an EditorApp is built, because the app opens level 1 of the copied
    // project as it starts.
    project.Write("scenes/001.json", kMarkersScene);
    const Color magenta{1, 0, 1, 1}, white{1, 1, 1, 1};
    // Worked from the scene above: spawner (2, 1) + (0, 1) = (2, 2); mover (-1, -2) + (0, 3) =
    // (-1, 1); comet from (0, -4) along (1, 0) at speed 3 ends at (3, -4).
    const Marker cases[] = {
        {"spawner", {2, 2}, 0.5f, {}, white},         // the spawn point: position + relativePos
        {"mover", {-1, 1}, 2.0f, {}, magenta},        // local position + destination
        {"comet", {0, -4}, 0, {3, -4}, magenta},      // along the velocity it will give
    };
    for (const Marker& m : cases) {
        // Declared ahead of the app, so that errors logged while it starts count in the check at
        // the end of the case.
        LogCapture log;
        EditorApp app(EditorOptions(m.select), nullptr);
        ASSERT_TRUE(app.ok()) << app.error();
        app.Frame(1.0f / 60, 720, 1280);
        const auto& lines = app.view().lastGizmos;
        // With no segments the loop below would check nothing and pass, so an empty list ends the
        // test here.
        ASSERT_FALSE(lines.empty()) << m.select;
        for (const GizmoLine& g : lines) {
            EXPECT_TRUE(Near(g.color, m.color)) << m.select;
            if (m.radius > 0) {
                EXPECT_NEAR((g.a - m.centre).magnitude(), m.radius, 1e-3f) << m.select;
            } else {
                // Every segment has to run from centre to end, so an extra stroke such as an arrow
                // head would fail here.
                EXPECT_NEAR((g.a - m.centre).magnitude(), 0, 1e-3f);
                EXPECT_NEAR((g.b - m.end).magnitude(), 0, 1e-3f);
            }
        }
        // And it is in the picture: a pixel of the marker has the marker's colour.
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        ASSERT_TRUE(app.session().platform().render->ReadPixels(nullptr, rgba, w, h));
        // A point of the marker between the side panels.
        Vec3 s{-1, -1, 0};
        // Keeps the last segment start that falls inside the window; if none does, s.x stays at -1
        // and the assertion after the loop reports it.
        for (const GizmoLine& g : lines) {
            Vec3 p = Camera::main()->WorldToScreenPoint({g.a.x, g.a.y, 0});
            // In a 720 by 1280 frame this leaves out 230 pixels on the left and right and 100 at
            // the top and bottom. The margin also keeps the search below, two pixels each way,
            // inside the image, since it has no bounds check of its own.
            if (p.x > 230 && p.x < 490 && p.y > 100 && p.y < 1180) s = p;
        }
        ASSERT_GE(s.x, 0) << m.select << ": the marker is hidden by the panels";
        // Screen y counts up from the bottom while the image rows run from the top, hence the
        // flip: with h = 1280, s.y = 640 gives row 639.
        int px = static_cast<int>(std::lround(s.x)), py = h - 1 - static_cast<int>(std::floor(s.y));
        bool found = false;
        // A 5 by 5 search allows for rounding in the projection and for where a thin line lands.
        for (int dy = -2; dy <= 2 && !found; ++dy)
            for (int dx = -2; dx <= 2 && !found; ++dx) {
                // Four bytes per pixel, row by row, using the width that came back from the read.
                const uint8_t* p = &rgba[static_cast<size_t>(((py + dy) * w + px + dx) * 4)];
                // On the 0 to 255 scale, magenta passes with red and blue above 215 and green
                // below 40.
                found = std::abs(p[0] - m.color.r * 255) < 40 && std::abs(p[1] - m.color.g * 255) < 40 &&
                        std::abs(p[2] - m.color.b * 255) < 40;
            }
        EXPECT_TRUE(found) << m.select << ": no marker pixel near (" << px << ", " << py << ")";
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
    }
}

TEST_F(EditorFixture, PlayRunsTheEditedLevelAndStopReturnsToTheEdit) {
    EditorApp app(EditorOptions("goal"), nullptr);
    ASSERT_TRUE(app.ok()) << app.error();
    std::string error;
    app.session().platform().render->drawFrames = false;  // no picture needed here
    auto& s = app.scene();
    ASSERT_TRUE(s.MoveTo(s.selected, {1.5f, 3}, error)) << error;
    // A copy taken after the move, so the comparison after Stop is with the edited level and not
    // with the file.
    editor::Doc edited = s.model().doc();
    // This frame comes before the count below, so that objects the edit-mode components create are
    // already included in it.
    app.Frame(1.0f / 60, 720, 1280);
    // What edit-mode components made for themselves, beside the level's own objects.
    const size_t built = app.session().runtime().objects().size() - s.nodes().size();

    app.Play();
    Runtime& rt = app.session().runtime();
    EXPECT_FALSE(rt.editMode);
    for (int i = 0; i < 5; ++i) app.Frame(1.0f / 60, 720, 1280);
    GameObject* goal = nullptr;
    // Only a top-level object counts, so a child that happens to be named Goal is passed over.
    for (GameObject* go : rt.objects())
        if (go->name() == "Goal" && !go->transform()->parent()) goal = go;
    ASSERT_NE(goal, nullptr);
    EXPECT_NEAR(goal->transform()->position().x, 1.5f, 1e-5f);  // the edited place, not the file's

    app.Stop();
    EXPECT_TRUE(rt.editMode);
    // rt was taken during play and is read again after Stop, so this relies on the session keeping
    // the same Runtime through both switches.
    EXPECT_EQ(rt.objects().size(), s.nodes().size() + built) << "the play-test left objects behind";
    EXPECT_EQ(s.model().doc(), edited);
    ASSERT_GE(s.selected, 0);
    EXPECT_EQ(s.nodes()[static_cast<size_t>(s.selected)].id, "goal");
    EXPECT_NEAR(s.object(s.selected)->transform()->position().x, 1.5f, 1e-5f);
    EXPECT_TRUE(s.Undo());  // the edit history survived the play-test
    // The move was the only edit, so one undo brings the goal back to x = 0. The node is looked up
    // again by id because an index from before the undo need not hold.
    EXPECT_NEAR(s.object(s.FindNode("goal"))->transform()->position().x, 0.0f, 1e-5f);
}

TEST_F(EditorFixture, PlayOnALevelTheLoaderRefusesSaysWhyAndStaysInTheEdit) {
    EditorApp app(EditorOptions(), nullptr);
    ASSERT_TRUE(app.ok()) << app.error();
    app.session().platform().render->drawFrames = false;
    auto& s = app.scene();
    std::string error;
    // Written into the level without the live checks (as a hand edit on disk would be).
    int wall = s.FindNode("pillar_left");
    ASSERT_GE(wall, 0);
    // Goes to the model directly, past the scene's own edit calls, so the negative width gets into
    // the document and is first refused when Play loads it.
    ASSERT_TRUE(s.model().SetSetting(s.nodes()[static_cast<size_t>(wall)], "BoxCollider2D", 0, "size",
                                     editor::Doc::parse("[-1, 1]"), error)) << error;
    // Taken after the bad value went in: a refused Play must leave even that edit alone.
    editor::Doc edited = s.model().doc();
    app.Play();
    EXPECT_FALSE(app.view().playing);
    EXPECT_TRUE(app.session().runtime().editMode);
    EXPECT_NE(app.view().status.find("cannot play"), std::string::npos) << app.view().status;
    // The status has to name the offending setting as well as say that play failed.
    EXPECT_NE(app.view().status.find("size"), std::string::npos) << app.view().status;
    EXPECT_EQ(s.model().doc(), edited);
    EXPECT_NE(s.object(wall), nullptr) << "the edit is still on screen";
}

TEST_F(EditorFixture, ClosingOverUnsavedEditsAsksFirst) {
    EditorApp app(EditorOptions(), nullptr);
    ASSERT_TRUE(app.ok()) << app.error();
    auto& view = app.view();
    auto& s = app.scene();
    EXPECT_TRUE(view.RequestClose()) << "nothing to lose: it closes at once";
    // Put back by hand, so that the values checked after Cancel and Save come from those answers
    // and not from this first close.
    view.closeAllowed = false;

    std::string error;
    std::string before = ReadText(Path("scenes/001.json"));
    ASSERT_TRUE(s.MoveTo(s.FindNode("goal"), {1.0f, 4.0f}, error)) << error;
    EXPECT_FALSE(view.RequestClose());
    EXPECT_TRUE(view.closePrompt);
    view.AnswerClose(editor::EditorView::CloseChoice::Cancel);
    EXPECT_FALSE(view.closeAllowed);
    EXPECT_TRUE(s.model().dirty()) << "the edit is still there";
    EXPECT_EQ(ReadText(Path("scenes/001.json")), before);

    // Cancel must not count as consent: the next request is held back again while the edit is
    // unsaved.
    EXPECT_FALSE(view.RequestClose());
    view.AnswerClose(editor::EditorView::CloseChoice::Save);
    EXPECT_TRUE(view.closeAllowed);
    EXPECT_FALSE(s.model().dirty());
    EXPECT_NE(ReadText(Path("scenes/001.json")), before) << "saved before closing";
}

TEST_F(EditorFixture, TheSolversLinesGoStaleAfterAnEdit) {
    EditorApp app(EditorOptions(), nullptr);
    ASSERT_TRUE(app.ok()) << app.error();
    auto& view = app.view();
    auto& s = app.scene();
    // As a finished solve leaves them.
    view.solvedDoc = s.model().doc();
    // Stands in for a solver run. Staleness is judged against the document stored with the result,
    // which is why the undo further down makes the lines current again.
    view.solveDirections = {90};
    EXPECT_FALSE(view.SolveStale());
    std::string error;
    ASSERT_TRUE(s.MoveTo(s.FindNode("rig"), {1.0f, -6.0f}, error)) << error;
    EXPECT_TRUE(view.SolveStale()) << "the launcher moved: the lines are from before";
    ASSERT_TRUE(s.Undo());
    EXPECT_FALSE(view.SolveStale()) << "back to the level that was solved";
}

TEST_F(EditorFixture, APickedTemplateLandsWhereTheSceneIsClicked) {
    EditorApp app(EditorOptions(), nullptr);
    ASSERT_TRUE(app.ok()) << app.error();
    app.session().platform().render->drawFrames = false;
    // Pointer positions below are in pixels and carry no window size, so a frame at 720 by 1280 is
    // run first.
    app.Frame(1.0f / 60, 720, 1280);
    auto& view = app.view();
    auto& s = app.scene();
    // Arms the template, clicks once and returns where the new object landed. It must arm each
    // time because the click clears the choice, and it reads the position through the selection,
    // which placing moves to the new object.
    auto place = [&](float x, float y) {
        view.placing = "bonus";
        editor::PointerState p;
        p.x = x, p.y = y, p.pressed = p.left = true;
        size_t before = s.nodes().size();
        view.HandlePointer(p);
        // Greater rather than exactly one more, which leaves room for a template that adds several
        // nodes.
        EXPECT_GT(s.nodes().size(), before);
        EXPECT_TRUE(view.placing.empty()) << "one click places one";
        return s.object(s.selected)->transform()->position();
    };
    // Half of 720 by 1280, the middle of the frame, so the object should land at the camera's x
    // and y.
    Vec3 centre = place(360, 640);
    // Pointer y grows downwards, so 320 is above the middle and must give a larger world y.
    Vec3 high = place(360, 320);
    Vec3 camera = Camera::main()->transform()->position();
    EXPECT_NEAR(centre.x, camera.x, 0.05f);
    EXPECT_NEAR(centre.y, camera.y, 0.05f);
    EXPECT_GT(high.y, centre.y + 1.0f) << "the second lands where it was clicked, not on the first";
}

TEST_F(EditorFixture, UnsavedEditsSurviveACrashThroughTheAutosave) {
    const EditOptions o = EditorOptions();
    std::string before = ReadText(Path("scenes/001.json"));
    std::string error;
    {
        EditorApp app(o, nullptr);
        ASSERT_TRUE(app.ok()) << app.error();
        EXPECT_FALSE(app.view().autosavePrompt);
        app.session().platform().render->drawFrames = false;
        auto& s = app.scene();
        ASSERT_TRUE(s.MoveTo(s.FindNode("goal"), {1.5f, 4.0f}, error)) << error;
        // 6 * 60 frames of 1/60 s make six seconds of editor time.
        for (int i = 0; i < 6 * 60; ++i) app.Frame(1.0f / 60, 720, 1280);  // past the autosave's period
        EXPECT_TRUE(std::filesystem::exists(s.AutosaveFile()));
        // The session ends here without saving, as a crash would end it.
    }
    EXPECT_EQ(ReadText(Path("scenes/001.json")), before) << "the level itself is untouched";
    // A second editor over the same folder finds the autosave left by the first.
    EditorApp again(o, nullptr);
    ASSERT_TRUE(again.ok()) << again.error();
    ASSERT_TRUE(again.view().autosavePrompt) << "the edits are offered back";
    again.view().AnswerAutosave(true);
    auto& s = again.scene();
    EXPECT_NEAR(s.object(s.FindNode("goal"))->transform()->position().x, 1.5f, 1e-4f);
    // Taking the edits back does not write them to the level, so they still count as unsaved until
    // Save below.
    EXPECT_TRUE(s.model().dirty());
    ASSERT_TRUE(s.Save(error)) << error;
    EXPECT_FALSE(std::filesystem::exists(s.AutosaveFile())) << "saved: nothing left to offer";
}

TEST_F(EditorFixture, TheProblemsPanelNamesWhatIsWrongAndTheObjectItIsAbout) {
    EditorApp app(EditorOptions(), nullptr);
    ASSERT_TRUE(app.ok()) << app.error();
    auto& view = app.view();
    auto& s = app.scene();
    // The message is only evaluated when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(view.problems().empty()) << view.problems().front().message;
    std::string error;
    // A value the loader refuses, written as a hand edit would be, and the launcher deleted.
    ASSERT_TRUE(s.Delete(s.FindNode("rig"), error)) << error;
    // Looked up after the delete, since removing a node can shift the indexes of others.
    int wall = s.FindNode("pillar_left");
    ASSERT_TRUE(s.model().SetSetting(s.nodes()[static_cast<size_t>(wall)], "BoxCollider2D", 0, "size",
                                     editor::Doc::parse("[-1, 1]"), error)) << error;
    const auto& found = view.problems();
    bool size = false, launcher = false;
    // Problems may come in any order and others may be among them; each flag stays set once its
    // message has been seen.
    for (auto& p : found) {
        if (p.message.find("size") != std::string::npos) {
            size = true;
            // A negative node would turn into a huge index in the cast below, so the test stops
            // here instead.
            ASSERT_GE(p.node, 0) << p.message;
            EXPECT_EQ(s.nodes()[static_cast<size_t>(p.node)].id, "pillar_left") << "a click away from its object";
        }
        launcher = launcher || p.message.find("no launcher") != std::string::npos;
    }
    EXPECT_TRUE(size);
    EXPECT_TRUE(launcher);
}
