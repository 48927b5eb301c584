// Files the preferences fuzzer found the store could not use: each was left in place and the
// game ran on memory only, run after run, so no progress was ever saved again.
#include <sqlite3.h>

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
        // A trigger that deletes every saved value again.
        FoundCase{"TriggerUndoesWrites",
                  [](const std::string& path) {
                      ExecSql(path, "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);"
                                    "CREATE TRIGGER wipe AFTER INSERT ON prefs BEGIN DELETE FROM prefs; END;");
                  }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace glint
