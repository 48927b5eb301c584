// Replacing a file so that nothing can leave it half-written or turn the write elsewhere: a link
// planted at the temporary name or at the target, a leftover temporary file, a folder that
// cannot be written. Each case checks the target, the file a link pointed to, and the error.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/data/atomic_file.h"
#include "support/temp_project.h"

namespace glint {
namespace {
namespace fs = std::filesystem;

// Runs data::ReplaceFile on real files in two temporary projects: one holds the target,
// level.json, with the text "old", the other a victim.txt that must keep its text. All tests but
// the plain one first put an obstacle in place, at the target, at the name SavingName gives for it
// or in the folder's permissions. They then call ReplaceFile once and read the files back through
// Read. SetUp runs before each test on a new fixture, so no case sees another's files.
std::string Read(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    // A file that is empty or cannot be opened gives "", so a comparison with "old", "new" or
    // "victim" also proves that the file exists.
    ss << f.rdbuf();
    return ss.str();
}

class ReplaceFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        project.Write("level.json", "old");
        outside.Write("victim.txt", "victim");
    }
    fs::path Target() const { return fs::path(project.root()) / "level.json"; }
    // Asks the code under test for the name, so an obstacle planted here sits exactly where
    // ReplaceFile will write.
    fs::path Saving() const { return data::SavingName(Target().string()); }
    fs::path Victim() const { return fs::path(outside.root()) / "victim.txt"; }

    test::TempProject project, outside;
};

TEST_F(ReplaceFileTest, WritesTheNewBytesAndLeavesNoTemporaryFile) {
    std::string error;
    ASSERT_TRUE(data::ReplaceFile(Target().string(), "new", error)) << error;
    EXPECT_EQ(Read(Target()), "new");
    // symlink_status looks at the entry itself, so even a dangling link left behind would count as
    // existing.
    EXPECT_FALSE(fs::exists(fs::symlink_status(Saving())));
}

TEST_F(ReplaceFileTest, ALinkPlantedAtTheTemporaryNameIsRemovedNeverFollowed) {
    fs::create_symlink(Victim(), Saving());
    std::string error;
    ASSERT_TRUE(data::ReplaceFile(Target().string(), "new", error)) << error;
    EXPECT_EQ(Read(Victim()), "victim");
    // Without symlink_status the check would follow a link and accept the regular file behind it.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(Target())));
    EXPECT_EQ(Read(Target()), "new");
}

TEST_F(ReplaceFileTest, ADanglingLinkAtTheTemporaryNameCreatesNothingWhereItPoints) {
    fs::path nowhere = fs::path(outside.root()) / "created.txt";
    fs::create_symlink(nowhere, Saving());
    std::string error;
    ASSERT_TRUE(data::ReplaceFile(Target().string(), "new", error)) << error;
    // Creating a file through a dangling link makes the file it names, so this path would exist
    // had the link been followed.
    EXPECT_FALSE(fs::exists(nowhere));
    EXPECT_EQ(Read(Target()), "new");
}

TEST_F(ReplaceFileTest, ATargetThatIsALinkBecomesARegularFileAndItsPointeeIsUntouched) {
    // create_symlink fails on a name already in use, so the "old" file from SetUp has to go first.
    fs::remove(Target());
    fs::create_symlink(Victim(), Target());
    std::string error;
    ASSERT_TRUE(data::ReplaceFile(Target().string(), "new", error)) << error;
    EXPECT_EQ(Read(Victim()), "victim");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(Target())));
    EXPECT_EQ(Read(Target()), "new");
}

TEST_F(ReplaceFileTest, ALeftoverTemporaryFileFromACrashedSaveDoesNotBlockSaving) {
    // Spelled out rather than taken from Saving(), so it must stay equal to what SavingName
    // returns for level.json.
    project.Write("level.json.saving", "half a save");
    std::string error;
    ASSERT_TRUE(data::ReplaceFile(Target().string(), "new", error)) << error;
    EXPECT_EQ(Read(Target()), "new");
}

TEST_F(ReplaceFileTest, AFolderAtTheTemporaryNameFailsAndKeepsTheOldFile) {
    fs::create_directory(Saving());
    std::string error;
    EXPECT_FALSE(data::ReplaceFile(Target().string(), "new", error));
    EXPECT_NE(error.find("cannot create " + Saving().string()), std::string::npos) << error;
    EXPECT_EQ(Read(Target()), "old");
}

TEST_F(ReplaceFileTest, AFolderThatCannotBeWrittenFailsAndKeepsTheOldFile) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes anywhere";
    // Without the owner's write bit no entry can be created in the folder, while read and execute
    // still let the target be found and opened.
    fs::permissions(project.root(), fs::perms::owner_read | fs::perms::owner_exec);
    std::string error;
    bool ok = data::ReplaceFile(Target().string(), "new", error);
    // Restored before the checks, whatever ReplaceFile returned, so no outcome leaves the folder
    // read-only.
    fs::permissions(project.root(), fs::perms::owner_all);
    EXPECT_FALSE(ok);
    EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
    EXPECT_EQ(Read(Target()), "old");
}

}  // namespace
}  // namespace glint
