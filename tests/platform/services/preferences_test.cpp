/*
 * Checks that SqlitePreferencesStore keeps integers across reopens, a killed writer process,
 * damaged files and a location where no file can be made, and that the static Preferences
 * functions route to an installed store and tell observers of writes. The file tests share a
 * pattern: one store writes and goes away, then a second store on the same path shows what reached
 * the disk. LogCapture is created before the store it watches, because problems are reported while
 * opening. The access tests install a MemoryPreferencesStore instead.
 */
#include "platform/services/preferences.h"

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <functional>

#include "platform/scene/log.h"
#include "platform/services/temp_dir.h"

namespace glint {
namespace {

using test::ReadFile;
using test::WriteFile;

using PreferencesFileTest = test::TempDirTest;

// ASSERT_* needs a void function and, on failure, returns from this helper alone; the calling test
// carries on.
void ExecSql(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

TEST_F(PreferencesFileTest, ValuesSurviveReopen) {
    const std::string path = Path("prefs.sqlite");
    // Includes a key that would break if spliced into SQL text, and both ends of the int range.
    // The keys are distinct, so entries.size() is also the expected count.
    const std::vector<std::pair<std::string, int>> entries{
        {"HIGHEST_LEVEL_COMPLETED", 7},
        {"LEVEL_001_BONUS_3", 1},
        {"", -1},
        {"it's \"quoted\"; DROP TABLE prefs; --", 42},
        {"ключ", INT_MIN},
        {"max", INT_MAX},
    };
    {
        SqlitePreferencesStore store(path);
        ASSERT_TRUE(store.persistent());
        for (auto& [key, value] : entries) store.SetInt(key, value);
        store.SetInt("HIGHEST_LEVEL_COMPLETED", 9);  // overwrite keeps one entry
    }
    LogCapture log;
    SqlitePreferencesStore store(path);
    ASSERT_TRUE(store.persistent());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(store.All().size(), entries.size());
    for (auto& [key, value] : entries) {
        EXPECT_TRUE(store.HasKey(key)) << key;
        EXPECT_EQ(store.GetInt(key, 0), key == "HIGHEST_LEVEL_COMPLETED" ? 9 : value) << key;
    }
    EXPECT_FALSE(store.HasKey("SETTINGS_BGM"));
    EXPECT_EQ(store.GetInt("SETTINGS_BGM", 1), 1);
}

TEST_F(PreferencesFileTest, DeleteAllPersistsAndStoreStaysUsable) {
    const std::string path = Path("prefs.sqlite");
    {
        SqlitePreferencesStore store(path);
        store.SetInt("a", 1);
        store.SetInt("b", 2);
        store.DeleteAll();
        EXPECT_TRUE(store.All().empty());
        store.SetInt("c", 3);
    }
    SqlitePreferencesStore store(path);
    EXPECT_EQ(store.All(), (std::map<std::string, int>{{"c", 3}}));
}

// The child writes key_i = i and then counter = i, and reports i down a pipe after both
// returned. Killed at an arbitrary point, every reported value must be on disk; at most the
// writes of the one unreported step may be there too.
TEST_F(PreferencesFileTest, KilledWriterLosesNoCommittedValue) {
    const std::string path = Path("prefs.sqlite");
    int next = 0;
    for (int round = 0; round < 3; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        // The child leaves by _exit or by the kill, so it does not run the fixture's destructors,
        // which would remove the folder the parent still needs.
        if (child == 0) {
            close(fds[0]);
            SqlitePreferencesStore store(path);
            if (!store.persistent()) _exit(2);
            for (int i = next;; ++i) {
                store.SetInt("key_" + std::to_string(i), i);
                store.SetInt("counter", i);
                if (write(fds[1], &i, sizeof i) != sizeof i) _exit(3);
            }
        }
        // With the parent's copy of the write end closed, the child's death is what ends the pipe;
        // otherwise the draining loop below would block forever.
        close(fds[1]);
        // The kill comes after a different amount of work in each round: once last reaches next +
        // 30, next + 47 and next + 64.
        int last = -1, got = 0;
        while (last < next + 30 + 17 * round && read(fds[0], &got, sizeof got) == sizeof got) last = got;
        kill(child, SIGKILL);
        while (read(fds[0], &got, sizeof got) == sizeof got) last = got;  // sent before the kill
        close(fds[0]);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
        ASSERT_GE(last, next);

        LogCapture log;
        SqlitePreferencesStore store(path);
        ASSERT_TRUE(store.persistent());
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
        for (int i = 0; i <= last; ++i)
            ASSERT_EQ(store.GetInt("key_" + std::to_string(i), -1), i) << "round " << round;
        int counter = store.GetInt("counter", -1);
        EXPECT_TRUE(counter == last || counter == last + 1) << counter << " vs " << last;
        // Leaves out the counter entry. With last = 30 there are three legal states: counter 30
        // with 31 keys, when nothing more was written; counter 30 with 32 keys, when only key_31
        // got in; counter 31 with 32 keys, when both got in but were not reported.
        int keys = static_cast<int>(store.All().size()) - 1;
        EXPECT_TRUE(keys == counter + 1 || keys == counter + 2) << keys << " keys, counter " << counter;
        if (keys == last + 2) {
            EXPECT_EQ(store.GetInt("key_" + std::to_string(last + 1), -1), last + 1);
        }
        // Keys run from key_0 without gaps, so their count is the first unused index: 32 keys end
        // at key_31.
        next = keys;
    }
}

struct DamageCase {
    const char* name;
    std::function<void(const std::string& path)> make;
};
// gtest finds this by argument-dependent lookup and prints the name rather than the bytes of the
// struct.
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class DamagedPreferencesTest : public test::TempDirTest,
                               public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedPreferencesTest, IsReportedMovedAsideAndReplaced) {
    const std::string path = Path("prefs.sqlite");
    GetParam().make(path);
    const std::string original = ReadFile(path);
    ASSERT_FALSE(original.empty());

    LogCapture log;
    std::string aside;
    {
        SqlitePreferencesStore store(path);
        aside = store.movedAsideTo();
        ASSERT_FALSE(aside.empty());
        // rfind with position 0 can match only at the start, so this tests the prefix.
        EXPECT_EQ(aside.rfind(path + ".damaged-", 0), 0u) << aside;
        EXPECT_EQ(ReadFile(aside), original);
        EXPECT_TRUE(log.Contains(LogLevel::Error, path));
        EXPECT_TRUE(log.Contains(LogLevel::Error, aside));

        ASSERT_TRUE(store.persistent());
        EXPECT_TRUE(store.All().empty());
        store.SetInt("LAST_LEVEL_PLAYED", 4);
    }
    // Drops the errors of the first open, so the count covers the reopen alone.
    log.Clear();
    SqlitePreferencesStore reopened(path);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_TRUE(reopened.movedAsideTo().empty());
    EXPECT_EQ(reopened.GetInt("LAST_LEVEL_PLAYED", 1), 4);
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedPreferencesTest,
    ::testing::Values(
        DamageCase{"Garbage",
                   [](const std::string& path) {
                       std::string bytes(5000, '\0');
                       for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 31 + 7);
                       test::WriteFile(path, bytes);
                   }},
        DamageCase{"OtherSchema",
                   [](const std::string& path) {
                       ExecSql(path, "CREATE TABLE scores(name TEXT, points REAL); "
                                     "INSERT INTO scores VALUES('a', 1.5);");
                   }},
        DamageCase{"NonIntegerValue",
                   [](const std::string& path) {
                       // SQLite's INTEGER affinity keeps text it cannot convert, so 'high' is
                       // stored as text. The readable row 'a' is not carried over either: the test
                       // expects an empty replacement.
                       ExecSql(path, "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL); "
                                     "INSERT INTO prefs VALUES('a', 1), ('b', 'high');");
                   }},
        DamageCase{"CorruptPage",
                   [](const std::string& path) {
                       {
                           SqlitePreferencesStore store(path);
                           for (int i = 0; i < 400; ++i) store.SetInt("LEVEL_" + std::to_string(i), i);
                       }
                       std::string bytes = test::ReadFile(path);
                       ASSERT_GT(bytes.size(), 8192u);
                       // At SQLite's default page size of 4096 bytes this hits the start of page
                       // two. Page one, with the file header, stays intact, so the file still
                       // looks like a database at first.
                       for (size_t i = 4096; i < 4096 + 600; ++i) bytes[i] = static_cast<char>(0xA5);
                       test::WriteFile(path, bytes);
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreferencesFileTest, RepeatedDamageNeverOverwritesAnEarlierCopy) {
    const std::string path = Path("prefs.sqlite");
    std::vector<std::string> asides;
    for (const char* garbage : {"first broken file", "second broken file"}) {
        WriteFile(path, std::string(garbage) + std::string(200, '!'));
        // Destroyed at the end of each pass, so the next WriteFile replaces a file this store is
        // done with.
        SqlitePreferencesStore store(path);
        asides.push_back(store.movedAsideTo());
    }
    ASSERT_NE(asides[0], asides[1]);
    EXPECT_EQ(ReadFile(asides[0]).rfind("first broken file", 0), 0u);
    EXPECT_EQ(ReadFile(asides[1]).rfind("second broken file", 0), 0u);
}

TEST_F(PreferencesFileTest, UnusableLocationFallsBackToMemory) {
    WriteFile(Path("not-a-folder"), "keep me");
    // The parent of this path is a regular file, so no database can be created there.
    const std::string path = Path("not-a-folder/prefs.sqlite");
    LogCapture log;
    SqlitePreferencesStore store(path);
    EXPECT_FALSE(store.persistent());
    EXPECT_TRUE(log.Contains(LogLevel::Error, path));
    store.SetInt("SETTINGS_SFX", 0);
    EXPECT_EQ(store.GetInt("SETTINGS_SFX", 1), 0);
    EXPECT_EQ(ReadFile(Path("not-a-folder")), "keep me");
}

TEST_F(PreferencesFileTest, DefaultPathIsInsideTheGivenDataFolder) {
    // Neither nested nor data exists yet; the call must create both levels.
    const std::string dataDir = Path("nested/data");
    EXPECT_EQ(DefaultPreferencesPath(dataDir), dataDir + "/prefs.sqlite");
    EXPECT_TRUE(std::filesystem::is_directory(dataDir));
}

// Preferences keeps its store pointer in static state, so TearDown must take store_ out before the
// fixture destroys it.
class PreferencesAccessTest : public ::testing::Test {
protected:
    void SetUp() override { Preferences::Use(&store_); }
    void TearDown() override { Preferences::Use(nullptr); }
    MemoryPreferencesStore store_;
};

TEST_F(PreferencesAccessTest, ObserversSeeEveryWriteUntilRemoved) {
    std::vector<PrefChange> seen;
    int id = Preferences::AddObserver([&](const PrefChange& c) { seen.push_back(c); });
    Preferences::SetInt("LEVEL_002_ATTEMPT", 3);
    Preferences::SetInt("LEVEL_002_ATTEMPT", 3);  // unchanged values are still writes
    Preferences::DeleteAll();
    Preferences::RemoveObserver(id);
    Preferences::SetInt("ignored", 1);

    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].op, PrefChange::Set);
    EXPECT_EQ(seen[0].key, "LEVEL_002_ATTEMPT");
    EXPECT_EQ(seen[0].value, 3);
    EXPECT_EQ(seen[2].op, PrefChange::DeleteAll);
    EXPECT_EQ(store_.All(), (std::map<std::string, int>{{"ignored", 1}}));
}

// An observer that adds observers while it is told (more than the list has room for): the
// write in progress tells only those there before it, the next write tells every one.
TEST_F(PreferencesAccessTest, AnObserverAddedWhileToldHearsTheNextWrite) {
    // The first write makes added 1 and registers 64 observers, with heard still 0; the second
    // registers none and brings heard to 64 and after to 2.
    int added = 0, heard = 0;
    std::vector<int> ids;
    ids.push_back(Preferences::AddObserver([&](const PrefChange&) {
        if (added++ == 0)
            for (int i = 0; i < 64; ++i) ids.push_back(Preferences::AddObserver([&](const PrefChange&) { ++heard; }));
    }));
    int after = 0;  // told after the one that adds, from the same copy of the list
    ids.push_back(Preferences::AddObserver([&](const PrefChange&) { ++after; }));
    Preferences::SetInt("LEVEL_001_ATTEMPT", 1);
    EXPECT_EQ(heard, 0);
    Preferences::SetInt("LEVEL_001_ATTEMPT", 2);
    EXPECT_EQ(heard, 64);
    EXPECT_EQ(after, 2);
    // The callbacks capture locals by reference, so they must be gone before this test returns.
    for (int id : ids) Preferences::RemoveObserver(id);
}

TEST_F(PreferencesAccessTest, ReadsGoToTheInstalledStoreElseTheProcessMemoryStore) {
    store_.SetInt("HIGHEST_LEVEL_COMPLETED", 5);
    EXPECT_EQ(Preferences::GetInt("HIGHEST_LEVEL_COMPLETED"), 5);
    EXPECT_EQ(Preferences::GetInt("LAST_LEVEL_PLAYED", 1), 1);

    Preferences::Use(nullptr);
    EXPECT_FALSE(Preferences::HasKey("HIGHEST_LEVEL_COMPLETED"));
    Preferences::SetInt("HIGHEST_LEVEL_COMPLETED", 2);
    EXPECT_EQ(Preferences::GetInt("HIGHEST_LEVEL_COMPLETED"), 2);
    EXPECT_EQ(store_.GetInt("HIGHEST_LEVEL_COMPLETED", 0), 5);
    // The process memory store outlives this test; clearing it keeps the value 2 from reaching
    // later tests.
    Preferences::DeleteAll();
}

}  // namespace
}  // namespace glint
