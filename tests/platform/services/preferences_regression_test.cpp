// Files the preferences fuzzer found the store could not use: each was left in place and the
// game ran on memory only, run after run, so no progress was ever saved again.
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "platform/scene/log.h"
#include "platform/services/preferences.h"
#include "platform/services/temp_dir.h"

namespace glint {
namespace {

void ExecSql(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

constexpr const char* kTable = "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);";

struct FoundCase {
    const char* name;
    void (*make)(const std::string& path);
};

void PrintTo(const FoundCase& c, std::ostream* os) { *os << c.name; }

class FuzzFoundPreferencesTest : public test::TempDirTest, public ::testing::WithParamInterface<FoundCase> {};

TEST_P(FuzzFoundPreferencesTest, FileIsMovedAsideAndWritesPersistAgain) {
    const std::string path = Path("prefs.sqlite");
    GetParam().make(path);
    const std::string original = test::ReadFile(path);
    LogCapture log;
    {
        SqlitePreferencesStore store(path);
        ASSERT_TRUE(store.persistent());
        ASSERT_FALSE(store.movedAsideTo().empty());
        EXPECT_TRUE(test::ReadFile(store.movedAsideTo()) == original) << "the copy moved aside was changed";
        EXPECT_TRUE(log.Contains(LogLevel::Error, store.movedAsideTo()));
        store.SetInt("HIGHEST_LEVEL_COMPLETED", 7);
    }
    log.Clear();
    SqlitePreferencesStore reopened(path);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_TRUE(reopened.persistent());
    EXPECT_EQ(reopened.GetInt("HIGHEST_LEVEL_COMPLETED", 0), 7);
}

INSTANTIATE_TEST_SUITE_P(
    Files, FuzzFoundPreferencesTest,
    ::testing::Values(
        // A header naming a schema format this SQLite does not know: "unsupported file format".
        FoundCase{"UnknownSchemaFormat",
                  [](const std::string& path) {
                      ExecSql(path, kTable);
                      std::string bytes = test::ReadFile(path);
                      ASSERT_GT(bytes.size(), 48u);
                      bytes[44] = bytes[45] = bytes[46] = 0;
                      bytes[47] = 9;
                      test::WriteFile(path, bytes);
                  }},
        // The right columns without the key constraint: the save statement cannot be prepared.
        FoundCase{"KeyNotUnique",
                  [](const std::string& path) {
                      ExecSql(path, "CREATE TABLE prefs(key TEXT, value INTEGER); INSERT INTO prefs VALUES('a', 1);");
                  }},
        // A key changed in the table but not in its index: the quick check passed it, and a
        // save of that key updated the changed row, so it read back under another name.
        FoundCase{"IndexDisagreesWithTable",
                  [](const std::string& path) {
                      ExecSql(path, "PRAGMA page_size=4096;");
                      ExecSql(path, (std::string(kTable) + "INSERT INTO prefs VALUES('HIGHEST_LEVEL_COMPLETED', 12);").c_str());
                      std::string bytes = test::ReadFile(path);
                      const size_t inTable = bytes.find("HIGHEST_LEVEL_COMPLETED", 4096);  // page 2: the table
                      ASSERT_NE(inTable, std::string::npos);
                      ASSERT_LT(inTable, 8192u);
                      ASSERT_NE(bytes.find("HIGHEST_LEVEL_COMPLETED", 8192), std::string::npos);  // page 3: its index
                      bytes[inTable + 6] = 'L';
                      test::WriteFile(path, bytes);
                  }},
        // A damaged page SQLite reports as "out of memory"; kept as the fuzzer wrote it.
        FoundCase{"ReportedAsOutOfMemory",
                  [](const std::string& path) {
                      std::string bytes = test::ReadFile(GLINT_SOURCE_DIR "/tests/fuzz/preferences/found_out_of_memory.sqlite");
                      ASSERT_FALSE(bytes.empty());
                      test::WriteFile(path, bytes);
                  }},
        // A header asking for a newer writer (write version 3 at offset 18): SQLite opens and
        // checks it fine, then refuses every save with "attempt to write a readonly database".
        FoundCase{"WriteVersionThree",
                  [](const std::string& path) {
                      ExecSql(path, (std::string(kTable) + "INSERT INTO prefs VALUES('HIGHEST_LEVEL_COMPLETED', 4);").c_str());
                      std::string bytes = test::ReadFile(path);
                      ASSERT_GT(bytes.size(), 20u);
                      bytes[18] = 3;
                      test::WriteFile(path, bytes);
                  }},
        // A trigger that deletes every saved value again.
        FoundCase{"TriggerUndoesWrites",
                  [](const std::string& path) {
                      ExecSql(path, "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);"
                                    "CREATE TRIGGER wipe AFTER INSERT ON prefs BEGIN DELETE FROM prefs; END;");
                  }}),
    [](const auto& info) { return std::string(info.param.name); });

// Runs `body` in a child process (as an unprivileged user when the tests run as root, so folder
// permissions hold) and returns its exit code.
int InChild(const std::function<int()>& body, bool unprivileged) {
    pid_t child = fork();
    if (child == 0) {
        if (unprivileged && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(90);
        _exit(body());
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

class PreferencesSharingTest : public test::TempDirTest {};

// A read-only data folder: the saved progress is shown, saving is said to be off, nothing on
// disk changes and nothing is moved aside.
TEST_F(PreferencesSharingTest, ReadOnlyFolderShowsProgressAndSavesNothing) {
    const std::string path = Path("prefs.sqlite");
    {
        SqlitePreferencesStore store(path);
        store.SetInt("HIGHEST_LEVEL_COMPLETED", 9);
    }
    const std::string before = test::ReadFile(path);
    std::filesystem::permissions(dir_, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                                           std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
    int code = InChild([&] {
        LogCapture log;
        SqlitePreferencesStore store(path);
        if (store.GetInt("HIGHEST_LEVEL_COMPLETED", 0) != 9) return 1;
        if (store.persistent() || !store.readOnly()) return 2;
        if (!log.Contains(LogLevel::Error, "not saved")) return 3;
        store.SetInt("HIGHEST_LEVEL_COMPLETED", 10);  // kept for this run only
        if (store.GetInt("HIGHEST_LEVEL_COMPLETED", 0) != 10) return 4;
        if (!store.movedAsideTo().empty()) return 5;
        return 0;
    }, true);
    std::filesystem::permissions(dir_, std::filesystem::perms::owner_all);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(test::ReadFile(path) == before);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 2);  // the store and its lock
}

// Two game processes on one data folder: the first saves, the second shows what was saved and
// says saving is off, so it cannot replace the first one's progress with its stale copy. Once
// the first is gone the next run saves again.
TEST_F(PreferencesSharingTest, SecondProcessOnOneFolderNeverOverwritesTheFirst) {
    const std::string path = Path("prefs.sqlite");
    for (int round = 0; round < 5; ++round) {
        SqlitePreferencesStore first(path);
        ASSERT_TRUE(first.persistent());
        first.SetInt("HIGHEST_LEVEL_COMPLETED", round * 2);
        int code = InChild([&] {
            LogCapture log;
            SqlitePreferencesStore second(path);
            if (second.persistent() || !second.readOnly()) return 1;
            if (second.GetInt("HIGHEST_LEVEL_COMPLETED", -1) != round * 2) return 2;
            if (!log.Contains(LogLevel::Error, "another copy of the game")) return 3;
            second.SetInt("HIGHEST_LEVEL_COMPLETED", 0);  // its stale idea of progress
            return 0;
        }, false);
        ASSERT_EQ(code, 0) << "round " << round;
        first.SetInt("HIGHEST_LEVEL_COMPLETED", round * 2 + 1);
        EXPECT_EQ(first.GetInt("HIGHEST_LEVEL_COMPLETED", -1), round * 2 + 1);
    }
    SqlitePreferencesStore next(path);
    EXPECT_TRUE(next.persistent());
    EXPECT_EQ(next.GetInt("HIGHEST_LEVEL_COMPLETED", -1), 9);
}

}  // namespace
}  // namespace glint

namespace glint {
namespace {

// A companion of the store that is not a regular file (a folder, a dangling link, a FIFO) made
// every save fail, run after run, and nothing was moved aside. Now it alone is moved aside and
// reported; the saved progress stays and saving goes on.
std::string Lines(const LogCapture& log) {
    std::string out;
    for (auto& l : log.lines()) out += l.message + "\n";
    return out;
}

struct CompanionCase {
    const char* name;
    const char* suffix;
    void (*make)(const std::string& companion);
};
void PrintTo(const CompanionCase& c, std::ostream* os) { *os << c.name; }

class StrangeCompanionTest : public test::TempDirTest, public ::testing::WithParamInterface<CompanionCase> {};

TEST_P(StrangeCompanionTest, IsMovedAsideReportedAndSavingGoesOn) {
    const std::string path = Path("prefs.sqlite");
    {
        SqlitePreferencesStore store(path);
        store.SetInt("HIGHEST_LEVEL_COMPLETED", 5);
    }
    for (const char* s : {"-wal", "-shm"}) std::filesystem::remove(path + s);
    const std::string companion = path + GetParam().suffix;
    GetParam().make(companion);
    {
        LogCapture log;
        SqlitePreferencesStore store(path);
        EXPECT_TRUE(store.persistent());
        EXPECT_TRUE(log.Contains(LogLevel::Error, companion + " was not a regular file; moved it aside to " + companion + ".damaged-"))
            << Lines(log);
        EXPECT_EQ(store.GetInt("HIGHEST_LEVEL_COMPLETED", 0), 5);
        store.SetInt("HIGHEST_LEVEL_COMPLETED", 6);
    }
    LogCapture log;
    SqlitePreferencesStore reopened(path);
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << Lines(log);
    EXPECT_EQ(reopened.GetInt("HIGHEST_LEVEL_COMPLETED", 0), 6);
}

INSTANTIATE_TEST_SUITE_P(
    Companions, StrangeCompanionTest,
    ::testing::Values(
        CompanionCase{"SharedMemoryIsAFolder", "-shm",
                      [](const std::string& c) { std::filesystem::create_directories(c + "/inside"); }},
        CompanionCase{"LogIsAFolder", "-wal", [](const std::string& c) { std::filesystem::create_directory(c); }},
        CompanionCase{"SharedMemoryIsADanglingLink", "-shm",
                      [](const std::string& c) { std::filesystem::create_symlink("/nonexistent/glint-shm", c); }},
        CompanionCase{"LogIsAFifo", "-wal", [](const std::string& c) { ASSERT_EQ(mkfifo(c.c_str(), 0600), 0); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace glint
