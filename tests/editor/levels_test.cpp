// The level list in the editor: new levels, Save As, Open, and the list's add, move and remove
// keeping each level's solution and hint with it, all over a copied project.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/editor.h"
#include "editor/editor_view.h"
#include "editor_fixture.h"
#include "platform/data/canonical_json.h"

using namespace glint;
using namespace glint::test;
namespace fs = std::filesystem;

namespace {

// These tests drive the level list through the editor app, and in one case directly, then check
// memory and disk against each other. Solution and hint files are numbered by a level's place in
// the list, so any insert, move or removal has to rename them. PlantLevelFiles therefore writes
// each level's scene path into its two files, and ExpectFilesInStep looks for that path at the
// level's new number. ExpectProjectFile does the same for project.json by loading it afresh. Plant
// the files before changing the list, since planting afterwards would hide a mix-up.
class LevelsTest : public EditorFixture {
protected:
    // Each level's solution and hint name the scene file they belong to.
    void PlantLevelFiles(const editor::LevelList& list) {
        // Starts at 1 because entry 0 is the start menu, which gets no solution or hint here.
        for (int i = 1; i < list.count(); ++i) {
            const std::string& path = list.levels()[static_cast<size_t>(i)].path;
            // The path goes in with its quotes, and the checks search for it with quotes too, so a
            // path that is only part of another one cannot match.
            project.Write(editor::LevelList::SolutionFile(i), "{\"events\": [], \"for\": \"" + path + "\"}\n");
            project.Write(editor::LevelList::HintFile(i), "{\"events\": [], \"hintFor\": \"" + path + "\"}\n");
        }
    }
    // Every level still has its own solution and hint, and no file is left past the list's end.
    void ExpectFilesInStep(const editor::LevelList& list) {
        for (int i = 1; i < list.count(); ++i) {
            const std::string& path = list.levels()[static_cast<size_t>(i)].path;
            EXPECT_NE(ReadText(Path(editor::LevelList::SolutionFile(i))).find("\"" + path + "\""), std::string::npos)
                << "level " << i << " (" << path << ") lost its solution";
            EXPECT_NE(ReadText(Path(editor::LevelList::HintFile(i))).find("\"" + path + "\""), std::string::npos)
                << "level " << i << " (" << path << ") lost its hint";
        }
        // count() is one past the last index, so this is where a file would be left if a removal
        // shifted the others down and forgot the last. With 6 entries cut to 5, the last level is
        // 4 and number 5 must be free.
        EXPECT_FALSE(fs::exists(Path(editor::LevelList::SolutionFile(list.count()))));
        EXPECT_FALSE(fs::exists(Path(editor::LevelList::HintFile(list.count()))));
    }
    // project.json names the same levels, in the canonical form.
    void ExpectProjectFile(const editor::LevelList& list) {
        std::string text = ReadText(Path("project.json"));
        // Parsing the text and writing it again must give the same bytes, so a file with the right
        // content but other spacing or key order fails as well.
        EXPECT_EQ(text, data::CanonicalText(editor::Doc::parse(text)));
        editor::LevelList again;
        std::string error;
        // A second list is loaded from disk, so the comparison is between what was saved and what
        // the editor holds in memory. A failed ASSERT leaves only this helper, not the calling
        // test.
        ASSERT_TRUE(again.Load(project.root(), error)) << error;
        // Must be fatal: the loop below indexes both lists by the same i.
        ASSERT_EQ(again.count(), list.count());
        for (int i = 0; i < list.count(); ++i) EXPECT_EQ(again.levels()[static_cast<size_t>(i)].path, list.levels()[static_cast<size_t>(i)].path);
    }
    // Returns copies, so a snapshot taken before a change can still be compared after it.
    std::vector<std::string> Paths(const editor::LevelList& list) {
        std::vector<std::string> out;
        for (auto& l : list.levels()) out.push_back(l.path);
        return out;
    }
};

}  // namespace

TEST_F(LevelsTest, NewLevelsAreListedCanonicalAndPlayable) {
    EditorApp app(EditorOptions(), nullptr);
    ASSERT_TRUE(app.ok()) << app.error();
    const int before = app.levels().count();
    struct Case {
        // Passed to NewLevel as it is: -1 has to give a level containing "rig", and 1 a level
        // containing "pillar_left".
        int from;
        const char* mustHave;  // an object id the new level has
    } cases[] = {{-1, "rig"}, {1, "pillar_left"}};
    for (const Case& c : cases) {
        std::string error;
        // Indexes start at 0, so the count before the call is the index the appended level gets.
        // It is read again each round because the round before added one: from 6 levels the rounds
        // expect 6 and then 7.
        const int index = app.levels().count();
        ASSERT_TRUE(app.NewLevel(c.from, error)) << error;
        EXPECT_EQ(app.level(), index) << "the editor is on the new level";
        EXPECT_EQ(app.levels().count(), index + 1);
        const auto& added = app.levels().levels().back();
        EXPECT_EQ(added.name, "Level " + std::to_string(index));
        EXPECT_EQ(app.scene().relativeFile(), added.path);
        EXPECT_TRUE(fs::exists(Path(added.path)));
        EXPECT_GE(app.scene().FindNode(c.mustHave), 0) << c.from;
        EXPECT_FALSE(app.scene().model().dirty());
        // The message part is evaluated only when the check fails, so front() is never called on
        // an empty list.
        EXPECT_TRUE(app.view().problems().empty()) << app.view().problems().front().message;
        EXPECT_EQ(app.session().runtime().project().scenes.size(), static_cast<size_t>(index + 1)) << "the game sees the new level";
        ExpectProjectFile(app.levels());
    }
    EXPECT_EQ(app.levels().count(), before + 2);
    // It plays like any level.
    app.session().platform().render->drawFrames = false;
    app.Play();
    EXPECT_TRUE(app.view().playing) << app.view().status;
    // The editor is still on the level added last, so this also shows that the running game can
    // load a level added since the app started.
    EXPECT_EQ(app.session().runtime().scenes().activeIndex(), app.level());
    app.Stop();
}

TEST_F(LevelsTest, SaveAsWritesANewListedLevelAndLeavesTheOriginal) {
    EditorApp app(EditorOptions(), nullptr);
    ASSERT_TRUE(app.ok()) << app.error();
    // This reference is used before and after SaveAs, so the test relies on the app keeping one
    // scene object and pointing it at the new file.
    auto& s = app.scene();
    std::string error, original = ReadText(Path("scenes/001.json"));
    // The edit leaves the scene dirty, which lets the loop below see that a refused SaveAs neither
    // saves nor drops it.
    ASSERT_TRUE(s.MoveTo(s.FindNode("goal"), {1.5f, 4}, error)) << error;
    // Refused: an existing file, a path out of the project (also through a link), not a level
    // file; nothing changes.
    TempProject elsewhere;
    // Makes "scenes/away/level.json" look like a path inside the project while it really leads to
    // the other folder, so checking the text of the path alone would let it through.
    fs::create_directory_symlink(elsewhere.root(), Path("scenes/away"));
    for (const char* bad : {"scenes/002.json", "../outside.json", "/tmp/abs.json", "scenes/copy.txt", "scenes/away/level.json"}) {
        EXPECT_FALSE(app.SaveAs(bad, error)) << bad;
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(app.level(), 1);
        EXPECT_TRUE(s.model().dirty());
    }
    EXPECT_FALSE(fs::exists(fs::path(project.root()).parent_path() / "outside.json"));
    EXPECT_FALSE(fs::exists(fs::path(elsewhere.root()) / "level.json"));
    const int count = app.levels().count();
    ASSERT_TRUE(app.SaveAs("scenes/copy.json", error)) << error;
    EXPECT_EQ(app.level(), count);
    EXPECT_EQ(app.levels().levels().back().path, "scenes/copy.json");
    EXPECT_EQ(ReadText(Path("scenes/001.json")), original) << "the level it came from is untouched";
    // The goal's moved position as it is written in the file. The text stops after y so that
    // whatever follows it does not matter.
    EXPECT_NE(ReadText(Path("scenes/copy.json")).find("[1.5, 4"), std::string::npos);
    EXPECT_FALSE(s.model().dirty());
    EXPECT_TRUE(s.model().canUndo()) << "the edit history goes along";
    // Later saves go to the new file.
    ASSERT_TRUE(s.MoveTo(s.FindNode("goal"), {-1.5f, 4}, error)) << error;
    // A plain Save after SaveAs must follow the new path. The x of -1.5 differs from the 1.5
    // already in the copy, so finding it proves this second write.
    ASSERT_TRUE(s.Save(error)) << error;
    EXPECT_NE(ReadText(Path("scenes/copy.json")).find("[-1.5, 4"), std::string::npos);
    EXPECT_EQ(ReadText(Path("scenes/001.json")), original);
    ExpectProjectFile(app.levels());
}

TEST_F(LevelsTest, AddMoveAndRemoveKeepEachLevelsSolutionAndHint) {
    // Opens level 3, so the moves and the removal below happen around the open level and its index
    // has to follow.
    EditorApp app(EditorOptions("", 3), nullptr);
    ASSERT_TRUE(app.ok()) << app.error();
    PlantLevelFiles(app.levels());
    std::string error;
    const std::string edited = app.scene().relativeFile();
    // Copies, not references, because the list entries they come from are about to be reordered.
    const std::string first = app.levels().levels()[1].path, fifth = app.levels().levels()[5].path;

    // Taking level 1 out and putting it at 5 shifts levels 2 to 5 up by one, so the open level
    // goes from 3 to 2 while its scene file stays the same.
    ASSERT_TRUE(app.MoveLevel(1, 5, error)) << error;  // down past the open level
    EXPECT_EQ(app.levels().levels()[5].path, first);
    EXPECT_EQ(app.level(), 2) << "the open level moved up one place";
    EXPECT_EQ(app.scene().relativeFile(), edited);
    ExpectFilesInStep(app.levels());
    ASSERT_TRUE(app.MoveLevel(5, 1, error)) << error;  // and back
    EXPECT_EQ(app.levels().levels()[1].path, first);
    EXPECT_EQ(app.levels().levels()[5].path, fifth);
    EXPECT_EQ(app.levels().levels()[1].name, "Level 1") << "a level named by its place keeps naming it";
    ExpectFilesInStep(app.levels());

    // A removal asks first, names what goes with it, and keeps the scene file.
    auto& view = app.view();
    const std::string second = app.levels().levels()[2].path;
    // RequestRemove only raises the prompt. The list changes when AnswerRemove(true) is called, so
    // the same request is made twice, once for each answer.
    view.RequestRemove(2);
    EXPECT_EQ(view.removePrompt, 2);
    EXPECT_EQ(app.levels().RemovalDeletes(2), (std::vector<std::string>{"solutions/002.json", "hints/002.json"}));
    view.AnswerRemove(false);
    EXPECT_EQ(app.levels().levels()[2].path, second) << "kept";
    view.RequestRemove(2);
    view.AnswerRemove(true);
    EXPECT_EQ(app.levels().IndexOf(second), -1) << view.status;
    EXPECT_TRUE(fs::exists(Path(second))) << "the scene file stays";
    // The move back had returned the open level to 3, and removing level 2 before it brings it to
    // 2 again.
    EXPECT_EQ(app.level(), 2);
    EXPECT_EQ(app.scene().relativeFile(), edited);
    ExpectFilesInStep(app.levels());
    EXPECT_FALSE(app.RemoveLevel(app.level(), error)) << "not the open level";
    EXPECT_FALSE(app.RemoveLevel(0, error)) << "not the start menu";
    EXPECT_FALSE(app.MoveLevel(1, 0, error)) << "nothing goes before the start menu";

    // Added back at the end: it has no solution yet, and none is taken from another level.
    ASSERT_TRUE(app.AddLevel(second, error)) << error;
    EXPECT_EQ(app.levels().levels().back().path, second);
    // The new level is at count() - 1. ExpectFilesInStep would not do here, since it expects a
    // solution and a hint for every level after the start menu.
    EXPECT_FALSE(fs::exists(Path(editor::LevelList::SolutionFile(app.levels().count() - 1))));
    EXPECT_FALSE(app.AddLevel(second, error)) << "listed twice";
    EXPECT_FALSE(app.AddLevel("scenes/none.json", error)) << "no such file";
    ExpectProjectFile(app.levels());
    EXPECT_EQ(app.session().runtime().project().scenes.back().path, second);
}

TEST_F(LevelsTest, AListChangeThatCannotFinishChangesNothing) {
    editor::LevelList list;
    std::string error;
    ASSERT_TRUE(list.Load(project.root(), error)) << error;
    PlantLevelFiles(list);
    // A stray solution past the last level sits where the last level's moves to when a level
    // is added before it.
    const int count = list.count();
    // Adding at place 1 moves each level i to i + 1, so the last one, count - 1, needs the number
    // count, which this file occupies.
    project.Write(editor::LevelList::SolutionFile(count), "{\"stray\": true}\n");
    project.Write("scenes/new.json", R"({"objects": []})");
    const std::string projectText = ReadText(Path("project.json"));
    // Together with the project.json text above, this records the state both in memory and on
    // disk, and the failed Add must leave both alone.
    const auto paths = Paths(list);
    EXPECT_FALSE(list.Add("New", "scenes/new.json", 1, error));
    EXPECT_NE(error.find("in the way"), std::string::npos) << error;
    EXPECT_EQ(ReadText(Path("project.json")), projectText);
    EXPECT_EQ(Paths(list), paths);
    EXPECT_NE(ReadText(Path(editor::LevelList::SolutionFile(count))).find("stray"), std::string::npos);
    // Checks every level and not just the last, because files moved before the clash was met must
    // be back at their old numbers too.
    for (int i = 1; i < count; ++i) {
        EXPECT_NE(ReadText(Path(editor::LevelList::SolutionFile(i))).find("\"" + paths[static_cast<size_t>(i)] + "\""), std::string::npos)
            << "level " << i << "'s solution was put back";
        EXPECT_NE(ReadText(Path(editor::LevelList::HintFile(i))).find("\"" + paths[static_cast<size_t>(i)] + "\""), std::string::npos)
            << "level " << i << "'s hint was put back";
    }
    // No file with a temporary ".moving" name may remain in either folder after the failed change.
    for (const char* folder : {"solutions", "hints"})
        for (auto& e : fs::directory_iterator(Path(folder))) EXPECT_EQ(e.path().string().find(".moving"), std::string::npos) << e.path();
    // With the stray gone the same change goes through, every file in step.
    fs::remove(Path(editor::LevelList::SolutionFile(count)));
    ASSERT_TRUE(list.Add("New", "scenes/new.json", 1, error)) << error;
    EXPECT_EQ(list.levels()[1].path, "scenes/new.json");
    EXPECT_FALSE(fs::exists(Path(editor::LevelList::SolutionFile(1)))) << "the new level has no solution yet";
    // Starts at 2 because the new level at 1 has no solution. The level that was at 1 is now at 2
    // and must have brought its file along.
    for (int i = 2; i < list.count(); ++i)
        EXPECT_NE(ReadText(Path(editor::LevelList::SolutionFile(i))).find("\"" + list.levels()[static_cast<size_t>(i)].path + "\""),
                  std::string::npos) << i;
}

TEST_F(LevelsTest, SwitchingLevelOverUnsavedEditsAsksFirst) {
    EditorApp app(EditorOptions(), nullptr);
    ASSERT_TRUE(app.ok()) << app.error();
    auto& view = app.view();
    auto& s = app.scene();
    std::string error, before = ReadText(Path("scenes/001.json"));
    // The switch is handed over as a function, so the view can run it at once, after a save, or
    // not at all, depending on unsaved edits and the answer.
    auto open2 = [&] { view.RequestSwitch("opened level 2", [&](std::string& e) { return app.OpenLevel(2, e); }); };

    open2();  // nothing unsaved: at once
    EXPECT_FALSE(view.switchPrompt);
    EXPECT_EQ(app.level(), 2);
    ASSERT_TRUE(app.OpenLevel(1, error)) << error;

    ASSERT_TRUE(s.MoveTo(s.FindNode("goal"), {1, 4}, error)) << error;
    open2();
    EXPECT_TRUE(view.switchPrompt);
    view.AnswerSwitch(editor::EditorView::CloseChoice::Cancel);
    EXPECT_EQ(app.level(), 1);
    EXPECT_TRUE(s.model().dirty()) << "the edit is still there";

    // Cancel kept the edit, so the same request raises the prompt again without another change.
    open2();
    view.AnswerSwitch(editor::EditorView::CloseChoice::Save);
    EXPECT_EQ(app.level(), 2);
    EXPECT_NE(ReadText(Path("scenes/001.json")), before) << "saved before switching";

    ASSERT_TRUE(app.OpenLevel(1, error)) << error;
    // Read again because the Save answer above rewrote the file, and the first text is no longer
    // what Discard must preserve.
    before = ReadText(Path("scenes/001.json"));
    ASSERT_TRUE(s.MoveTo(s.FindNode("goal"), {-1, 4}, error)) << error;
    // Writes the edit to the autosave before the switch, so the check below covers Discard
    // clearing that away as well as leaving the scene file alone.
    ASSERT_TRUE(s.Autosave(error)) << error;
    open2();
    view.AnswerSwitch(editor::EditorView::CloseChoice::Discard);
    EXPECT_EQ(app.level(), 2);
    EXPECT_EQ(ReadText(Path("scenes/001.json")), before) << "switched without saving";
    EXPECT_FALSE(fs::exists(Path("scenes/001.json.autosave"))) << "the dropped edits are not offered back";
    // A level that does not exist is refused and the open level stays.
    EXPECT_FALSE(app.OpenLevel(999, error));
    EXPECT_EQ(app.level(), 2);
}
