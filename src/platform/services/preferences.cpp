#include "platform/services/preferences.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/scene/log.h"
#include "platform/services/data_folder.h"

namespace glint {
namespace fs = std::filesystem;

// ---- memory store ----

int MemoryPreferencesStore::GetInt(const std::string& key, int defaultValue) const {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}
bool MemoryPreferencesStore::HasKey(const std::string& key) const { return values_.count(key) > 0; }
void MemoryPreferencesStore::SetInt(const std::string& key, int value) {
    auto it = values_.lower_bound(key);
    if (it != values_.end() && it->first == key) {
        it->second = value;
        return;
    }
    if (!spare_.empty() && spare_.back().key().capacity() >= key.size()) {
        auto node = std::move(spare_.back());
        spare_.pop_back();
        node.key().assign(key);
        node.mapped() = value;
        values_.insert(it, std::move(node));
        return;
    }
    values_.emplace_hint(it, key, value);
}

void MemoryPreferencesStore::ReserveKeys(int count) {
    std::map<std::string, int> maker;
    spare_.reserve(static_cast<size_t>(std::max(count, 0)));
    while (static_cast<int>(spare_.size()) < count) {
        auto node = maker.extract(maker.emplace(std::string(), 0).first);
        node.key().reserve(kReservedKeyLength);
        spare_.push_back(std::move(node));
    }
}
void MemoryPreferencesStore::DeleteAll() { values_.clear(); }

// ---- SQLite store ----

namespace {

// What the file's own contents can cause; a busy lock, a full disk or a missing permission is
// not damage, and must not move a good file aside. Our statements are fixed and valid, so a
// plain SQLITE_ERROR while opening comes from the file too (an unknown format, a foreign schema).
// SQLite also answers "out of memory" for some damaged headers; a store of a few kilobytes
// cannot run out for real, and the file is kept beside the fresh one in any case.
bool IsDamage(int rc) {
    switch (rc & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_ERROR:
    case SQLITE_FORMAT:
    case SQLITE_SCHEMA:
    case SQLITE_MISMATCH:
    case SQLITE_CONSTRAINT:
    case SQLITE_RANGE:
    case SQLITE_NOMEM:
        return true;
    default:
        return false;
    }
}

// Runs a statement without parameters; `row` sees each result row.
int Exec(sqlite3* db, const char* sql, const std::function<void(sqlite3_stmt*)>& row = {}) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
        if (row) row(stmt);
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string ColumnText(sqlite3_stmt* stmt, int col) {
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
    return text ? std::string(text, sqlite3_column_bytes(stmt, col)) : std::string();
}

std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

// `<file>.damaged-<time>`, numbered when a file (or its write-ahead log) of that name is there.
std::string AsideName(const std::string& file) {
    const std::string base = file + ".damaged-" + Timestamp();
    std::string target = base;
    for (int n = 2; Exists(target) || Exists(target + "-wal"); ++n) target = base + "-" + std::to_string(n);
    return target;
}

}  // namespace

SqlitePreferencesStore::SqlitePreferencesStore(std::string path) : path_(std::move(path)) {
    std::string problem;
    OpenResult result;
    if (!Lock(problem)) {
        // Another process saves here, or the folder cannot be written: show what is saved.
        notSaving_ = problem;
        result = OpenReadOnly(problem);
        if (result == OpenResult::Ok) {
            Log::Error("Preferences are shown but not saved in this run: " + notSaving_, path_);
            return;
        }
        if (result == OpenResult::Damaged) problem = "damaged (" + problem + ")";
        result = OpenResult::Failed;
    } else {
        result = Open(problem);
    }
    if (result == OpenResult::Damaged) {
        Close();
        if (MoveAside()) {
            Log::Error("Preferences file is damaged (" + problem + "); moved it aside to " +
                           movedAside_ + " and started a fresh one",
                       path_);
            result = Open(problem);
        } else {
            Log::Error("Preferences file is damaged (" + problem +
                           ") and could not be moved aside; leaving it untouched",
                       path_);
            result = OpenResult::Failed;
        }
    }
    if (result != OpenResult::Ok) {
        Close();
        readOnly_ = false;
        cache_.DeleteAll();
        if (notSaving_.empty()) notSaving_ = problem;
        Log::Error("Cannot use the preferences file (" + problem +
                       "); preferences are kept in memory only for this run",
                   path_);
    }
}

SqlitePreferencesStore::~SqlitePreferencesStore() {
    Close();
    if (lockFd_ >= 0) close(lockFd_);  // releases the lock
}

bool SqlitePreferencesStore::Lock(std::string& problem) {
    if (path_.empty()) return true;  // Open reports it
    fs::path folder = fs::path(path_).parent_path();
    if (folder.empty()) folder = ".";
    if (access(folder.c_str(), W_OK) != 0) {
        problem = "the data folder " + folder.string() + " is read-only (" + std::strerror(errno) + ")";
        return false;
    }
    lockFd_ = open((path_ + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (lockFd_ < 0) return true;  // no lock to be had; the store itself still reports real trouble
    if (flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) {
            close(lockFd_);
            lockFd_ = -1;
            problem = "another copy of the game is using this data folder; close it to save again";
            return false;
        }
        Log::Warning(std::string("Cannot lock the preferences file (") + std::strerror(errno) + "); saving anyway", path_);
    }
    return true;
}

SqlitePreferencesStore::OpenResult SqlitePreferencesStore::OpenReadOnly(std::string& problem) {
    readOnly_ = true;
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(path_, ec))) {
        problem = "no saved preferences yet";
        return OpenResult::Failed;
    }
    auto status = fs::status(path_, ec);
    if (!fs::is_regular_file(status)) {
        problem = "not a regular file";
        return OpenResult::Failed;
    }
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr);
    OpenResult r = rc == SQLITE_OK ? Check(problem) : OpenResult::Failed;
    if (r != OpenResult::Ok) {
        // A store in WAL mode needs its shared-memory file, which a read-only folder may lack;
        // nothing else writes here then, so read it as an unchanging file.
        Close();
        std::string uri = "file:";
        for (unsigned char c : fs::absolute(path_, ec).string()) {
            if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_') uri += static_cast<char>(c);
            else {
                char hex[4];
                std::snprintf(hex, sizeof hex, "%%%02X", c);
                uri += hex;
            }
        }
        uri += "?immutable=1";
        rc = sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        if (rc != SQLITE_OK) {
            problem = sqlite3_errstr(rc);
            return OpenResult::Failed;
        }
        r = Check(problem);
    }
    if (r != OpenResult::Ok) return r;
    cache_.DeleteAll();
    rc = Exec(db_, "SELECT key, value FROM prefs",
              [&](sqlite3_stmt* s) { cache_.SetInt(ColumnText(s, 0), sqlite3_column_int(s, 1)); });
    if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_ERROR) {  // SQLITE_ERROR: an empty file, no table yet
        problem = sqlite3_errmsg(db_);
        return OpenResult::Failed;
    }
    return OpenResult::Ok;
}

SqlitePreferencesStore::OpenResult SqlitePreferencesStore::Open(std::string& problem) {
    if (path_.empty()) {
        problem = "no path";
        return OpenResult::Failed;
    }
    std::error_code ec;
    auto status = fs::status(path_, ec);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        problem = "not a regular file";
        return OpenResult::Failed;
    }
    if (!MoveAsideStrangeCompanions(problem)) return OpenResult::Failed;
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](int code) {
        problem = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
        return IsDamage(code) ? OpenResult::Damaged : OpenResult::Failed;
    };
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_busy_timeout(db_, 2000);
    if (OpenResult r = Check(problem); r != OpenResult::Ok) return r;
    // The folder is writable (Lock checked), so a file SQLite will not write is damaged: a
    // header asking for a newer writer, or a file that lost its write permission.
    if (sqlite3_db_readonly(db_, "main") == 1) {
        problem = "SQLite will only read this file";
        return OpenResult::Damaged;
    }

    // WAL + FULL: a commit is on disk before SetInt returns, and a killed writer leaves
    // either the old or the new value. A SQLite built without WAL (the browser's: its file
    // system keeps no shared memory) keeps the rollback journal, which gives the same two
    // promises; only a library with WAL that refuses it is worth a warning.
    if (!sqlite3_compileoption_used("OMIT_WAL")) {
        std::string mode;
        if ((rc = Exec(db_, "PRAGMA journal_mode=WAL",
                       [&](sqlite3_stmt* s) { mode = ColumnText(s, 0); })) != SQLITE_OK)
            return fail(rc);
        if (mode != "wal") Log::Warning("Preferences file is not in WAL mode (" + mode + ")", path_);
    }
    if ((rc = Exec(db_, "PRAGMA synchronous=FULL")) != SQLITE_OK) return fail(rc);
    if ((rc = Exec(db_,
                   "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, "
                   "value INTEGER NOT NULL)")) != SQLITE_OK)
        return fail(rc);
    if ((rc = sqlite3_prepare_v2(db_,
                                 "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                                 "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                                 -1, &upsert_, nullptr)) != SQLITE_OK)
        return fail(rc);
    if ((rc = sqlite3_prepare_v2(db_, "DELETE FROM prefs", -1, &deleteAll_, nullptr)) != SQLITE_OK)
        return fail(rc);

    cache_.DeleteAll();
    rc = Exec(db_, "SELECT key, value FROM prefs",
              [&](sqlite3_stmt* s) { cache_.SetInt(ColumnText(s, 0), sqlite3_column_int(s, 1)); });
    if (rc != SQLITE_OK) return fail(rc);
    return OpenResult::Ok;
}

// The integrity, schema and value checks every opened file passes, read-only or not.
SqlitePreferencesStore::OpenResult SqlitePreferencesStore::Check(std::string& problem) {
    int rc;
    auto fail = [&](int code) {
        problem = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
        return IsDamage(code) ? OpenResult::Damaged : OpenResult::Failed;
    };
    // The full check: the quick one skips indexes, and a key index that disagrees with its
    // table makes a save land on another key.
    std::string check;
    if ((rc = Exec(db_, "PRAGMA integrity_check", [&](sqlite3_stmt* s) {
             if (check.empty()) check = ColumnText(s, 0);
         })) != SQLITE_OK)
        return fail(rc);
    if (check != "ok") {
        problem = "integrity check: " + check;
        return OpenResult::Damaged;
    }

    // An empty file is a new store; anything else must be exactly our table.
    int objects = 0;
    if ((rc = Exec(db_, "SELECT count(*) FROM sqlite_schema",
                   [&](sqlite3_stmt* s) { objects = sqlite3_column_int(s, 0); })) != SQLITE_OK)
        return fail(rc);
    if (objects > 0) {
        std::vector<std::pair<std::string, std::string>> columns;
        if ((rc = Exec(db_, "PRAGMA table_info(prefs)", [&](sqlite3_stmt* s) {
                 // Without the key constraint the save statement cannot be prepared.
                 columns.emplace_back(ColumnText(s, 1), ColumnText(s, 2) + (sqlite3_column_int(s, 5) ? " KEY" : ""));
             })) != SQLITE_OK)
            return fail(rc);
        const std::vector<std::pair<std::string, std::string>> expected{{"key", "TEXT KEY"},
                                                                         {"value", "INTEGER"}};
        if (columns != expected) {
            problem = "not a preferences table";
            return OpenResult::Damaged;
        }
        // A trigger or view of someone else's could swallow or reject every write.
        int foreign = 0;
        if ((rc = Exec(db_,
                       "SELECT count(*) FROM sqlite_schema WHERE NOT ((type = 'table' AND name = 'prefs') OR "
                       "(type = 'index' AND name = 'sqlite_autoindex_prefs_1'))",
                       [&](sqlite3_stmt* s) { foreign = sqlite3_column_int(s, 0); })) != SQLITE_OK)
            return fail(rc);
        if (foreign > 0) {
            problem = "holds more than the preferences table";
            return OpenResult::Damaged;
        }
        int bad = 0;
        rc = Exec(db_,
                  "SELECT count(*) FROM prefs WHERE typeof(key) <> 'text' OR typeof(value) <> "
                  "'integer' OR value NOT BETWEEN -2147483648 AND 2147483647",
                  [&](sqlite3_stmt* s) { bad = sqlite3_column_int(s, 0); });
        if (rc != SQLITE_OK) return fail(rc);
        if (bad > 0) {
            problem = std::to_string(bad) + " entries are not integers";
            return OpenResult::Damaged;
        }
    }

    return OpenResult::Ok;
}

void SqlitePreferencesStore::Close() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(deleteAll_);
    upsert_ = deleteAll_ = nullptr;
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

bool SqlitePreferencesStore::MoveAside() {
    const std::string target = AsideName(path_);
    std::error_code ec;
    fs::rename(path_, target, ec);
    if (ec) return false;
    movedAside_ = target;
    // The journal belongs to the damaged file: keep it with it, and never let the fresh file
    // replay it.
    for (const char* suffix : {"-wal", "-journal"}) {
        std::string companion = path_ + suffix;
        if (!Exists(companion)) continue;
        fs::rename(companion, target + suffix, ec);
        if (ec) fs::remove(companion, ec);
    }
    fs::remove(path_ + "-shm", ec);
    return true;
}

// SQLite only ever makes its write-ahead log, its shared-memory index and its journal as regular
// files; anything else at those names (a folder, a link, a FIFO) makes every save fail, run after
// run. Such a thing holds no saved value, so it alone is moved aside (reported) and the store
// opens with its progress as usual.
bool SqlitePreferencesStore::MoveAsideStrangeCompanions(std::string& problem) {
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        const std::string companion = path_ + suffix;
        std::error_code ec;
        auto status = fs::symlink_status(companion, ec);
        if (!fs::exists(status) || fs::is_regular_file(status)) continue;
        const std::string target = AsideName(companion);
        fs::rename(companion, target, ec);
        if (ec) {
            problem = companion + " is not a regular file and cannot be moved aside (" + ec.message() + ")";
            return false;
        }
        Log::Error("Preferences file " + companion + " was not a regular file; moved it aside to " + target +
                       " and saving goes on",
                   path_);
    }
    return true;
}

void SqlitePreferencesStore::TellNotSaving() {
    if (toldNotSaving_) return;
    toldNotSaving_ = true;
    Log::Warning("This change is kept for this run only: " + (notSaving_.empty() ? std::string("saving is off") : notSaving_),
                 path_);
}

int SqlitePreferencesStore::GetInt(const std::string& key, int defaultValue) const {
    return cache_.GetInt(key, defaultValue);
}

bool SqlitePreferencesStore::HasKey(const std::string& key) const { return cache_.HasKey(key); }

void SqlitePreferencesStore::SetInt(const std::string& key, int value) {
    // The copy in memory changes even when the disk write fails, so this run stays consistent.
    cache_.SetInt(key, value);
    if (!db_ || readOnly_) return TellNotSaving();
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(upsert_, 2, value);
    int rc = sqlite3_step(upsert_);
    if (rc != SQLITE_DONE)
        Log::Error("Could not save preference \"" + key + "\": " + sqlite3_errmsg(db_), path_);
    sqlite3_reset(upsert_);
    sqlite3_clear_bindings(upsert_);
}

void SqlitePreferencesStore::DeleteAll() {
    cache_.DeleteAll();
    if (!db_ || readOnly_) return TellNotSaving();
    int rc = sqlite3_step(deleteAll_);
    if (rc != SQLITE_DONE) Log::Error(std::string("Could not delete preferences: ") + sqlite3_errmsg(db_), path_);
    sqlite3_reset(deleteAll_);
}

// ---- process-wide access ----

namespace {
struct PreferencesState {
    MemoryPreferencesStore memory;
    PreferencesStore* store = nullptr;
    std::vector<std::pair<int, Preferences::Observer>> observers;
    // The copy a write is told from (an observer may remove itself), kept between writes.
    std::vector<std::pair<int, Preferences::Observer>> telling;
    bool notifying = false;
    PrefChange change{PrefChange::Set, std::string(), 0};
    int nextId = 1;
};
PreferencesState& State() {
    static PreferencesState state;
    return state;
}
void Notify(PrefChange::Op op, const std::string& key, int value) {
    auto& s = State();
    if (s.observers.empty()) return;
    if (s.notifying) {  // a write made by an observer
        auto nested = s.observers;
        PrefChange change{op, key, value};
        for (auto& [id, observer] : nested) observer(change);
        return;
    }
    // The change and the list's copy are kept between writes, so telling makes no strings.
    s.notifying = true;
    s.change.op = op;
    s.change.key.assign(key);
    s.change.value = value;
    s.telling.assign(s.observers.begin(), s.observers.end());
    for (auto& [id, observer] : s.telling) observer(s.change);
    s.telling.clear();
    s.notifying = false;
}
}  // namespace

PreferencesStore& Preferences::Store() {
    auto& s = State();
    return s.store ? *s.store : s.memory;
}
void Preferences::Use(PreferencesStore* store) { State().store = store; }

int Preferences::GetInt(const std::string& key, int defaultValue) { return Store().GetInt(key, defaultValue); }
bool Preferences::HasKey(const std::string& key) { return Store().HasKey(key); }

void Preferences::SetInt(const std::string& key, int value) {
    Store().SetInt(key, value);
    Notify(PrefChange::Set, key, value);
}

void Preferences::DeleteAll() {
    Store().DeleteAll();
    Notify(PrefChange::DeleteAll, std::string(), 0);
}

int Preferences::AddObserver(Observer observer) {
    auto& s = State();
    s.observers.emplace_back(s.nextId, std::move(observer));
    // Room for the copy observers are told from, made here, never while they are told from it.
    if (!s.notifying) s.telling.reserve(s.observers.capacity());
    s.change.key.reserve(PreferencesStore::kReservedKeyLength);
    return s.nextId++;
}
void Preferences::RemoveObserver(int id) {
    std::erase_if(State().observers, [id](const auto& entry) { return entry.first == id; });
}

std::string DefaultPreferencesPath(const std::string& dataDir) {
    std::string folder = UserDataFolder(dataDir);
    return folder.empty() ? std::string() : folder + "prefs.sqlite";
}

}  // namespace glint
