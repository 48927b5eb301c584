#pragma once
// The preferences store: the game's only persistent state, integers by string key.
// Game code goes through the static Preferences; the app installs a SQLite store, tests a memory one.
#include <functional>
#include <map>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace glint {

// Where the integers live. Reads never fail: an absent key gives the caller's default.
class PreferencesStore {
public:
    virtual ~PreferencesStore() = default;
    virtual int GetInt(const std::string& key, int defaultValue) const = 0;  // the stored value, or defaultValue
    virtual bool HasKey(const std::string& key) const = 0;  // a value is stored under the key
    virtual void SetInt(const std::string& key, int value) = 0;  // stored (and saved, where the store saves) before it returns
    virtual void DeleteAll() = 0;  // every key, at once
    virtual std::map<std::string, int> All() const = 0;  // a copy of every key and value
    // Makes room ahead for `count` keys not stored yet (of up to kReservedKeyLength characters),
    // so writing them in play does not touch the heap. The stores keep it in memory.
    static constexpr size_t kReservedKeyLength = 48;
    virtual void ReserveKeys(int count) {}
};

// Keeps the values for its own life only: tests and runs that must not save.
class MemoryPreferencesStore : public PreferencesStore {
public:
    int GetInt(const std::string& key, int defaultValue) const override;
    bool HasKey(const std::string& key) const override;
    void SetInt(const std::string& key, int value) override;
    void DeleteAll() override;
    std::map<std::string, int> All() const override { return values_; }
    void ReserveKeys(int count) override;

private:
    std::map<std::string, int> values_;
    std::vector<std::map<std::string, int>::node_type> spare_;  // entries made ahead, key room reserved
};

// One SQLite file; every write is its own committed transaction. Reads come from a copy kept in
// memory, so they never fail. A damaged file (one SQLite cannot read, or will not write, in a
// writable folder) is moved aside to "<name>.damaged-<time>" and a fresh store starts; if no
// file can be used at all the store keeps values in memory only.
// One process saves at a time: the store holds an exclusive lock on "<name>.lock" while open.
// A second process on the same folder, or a run on a read-only folder, opens the file read-only:
// it shows the saved values, keeps this run's changes in memory and says that saving is off.
class SqlitePreferencesStore : public PreferencesStore {
public:
    explicit SqlitePreferencesStore(std::string path);  // opens (or creates) the file now; never throws
    ~SqlitePreferencesStore() override;
    SqlitePreferencesStore(const SqlitePreferencesStore&) = delete;
    SqlitePreferencesStore& operator=(const SqlitePreferencesStore&) = delete;

    int GetInt(const std::string& key, int defaultValue) const override;
    bool HasKey(const std::string& key) const override;
    void SetInt(const std::string& key, int value) override;
    void DeleteAll() override;
    std::map<std::string, int> All() const override { return cache_.All(); }
    void ReserveKeys(int count) override { cache_.ReserveKeys(count); }

    const std::string& path() const { return path_; }  // the file it was given
    bool persistent() const { return db_ != nullptr && !readOnly_; }  // false: changes are not saved
    bool readOnly() const { return readOnly_; }  // the saved values were read; nothing is written
    const std::string& notSavingBecause() const { return notSaving_; }  // why nothing is saved; empty while saving
    const std::string& movedAsideTo() const { return movedAside_; }  // empty unless damaged

private:
    enum class OpenResult { Ok, Damaged, Failed };
    OpenResult Open(std::string& problem);
    OpenResult OpenReadOnly(std::string& problem);
    OpenResult Check(std::string& problem);
    bool Lock(std::string& problem);
    void TellNotSaving();
    bool LoadAll();
    void Close();
    bool MoveAside();
    bool MoveAsideStrangeCompanions(std::string& problem);

    std::string path_;
    std::string movedAside_;
    sqlite3* db_ = nullptr;
    int lockFd_ = -1;
    bool readOnly_ = false;
    bool toldNotSaving_ = false;
    std::string notSaving_;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    MemoryPreferencesStore cache_;
};

// One write as observers see it.
struct PrefChange {
    enum Op { Set, DeleteAll };
    Op op;
    std::string key;  // empty for DeleteAll
    int value;        // 0 for DeleteAll
};

// Process-wide access point. Without an installed store a process-wide memory store is used.
class Preferences {
public:
    using Observer = std::function<void(const PrefChange&)>;

    // The installed store's operations (see PreferencesStore); observers hear of each write.
    static int GetInt(const std::string& key, int defaultValue = 0);
    static bool HasKey(const std::string& key);
    static void SetInt(const std::string& key, int value);
    static void DeleteAll();
    static void ReserveKeys(int count) { Store().ReserveKeys(count); }  // see PreferencesStore

    static void Use(PreferencesStore* store);  // not owned; nullptr restores the memory store
    static PreferencesStore& Store();  // the installed store, or the process-wide memory one

    // Told about every write after it is made; the headless runner traces these.
    static int AddObserver(Observer observer);  // returns an id for RemoveObserver
    static void RemoveObserver(int id);  // an unknown id does nothing
};

// "prefs.sqlite" in UserDataFolder(dataDir); empty when there is no folder.
std::string DefaultPreferencesPath(const std::string& dataDir = {});

}  // namespace glint
