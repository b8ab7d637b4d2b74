// SPDX-License-Identifier: MIT
#include "engine/platform/PreferenceStore.hpp"

#include "engine/platform/AsAPlayer.hpp"

#include "engine/core/LogCapture.hpp"
#include "engine/core/RecordingPreferenceStore.hpp"
#include "engine/platform/TempFolder.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace engine {
namespace {

// A raw connection for looking at the file the way another program would, or for writing to it
// as another program might.
class RawDatabase final {
public:
    // A failed open is recorded as a test failure and does not throw. SQLite normally hands back a
    // connection even then, which is what sqlite3_errmsg reads and why the destructor closes it in
    // either case. Reading is the default, so a test that wants to write has to say so.
    explicit RawDatabase(const std::filesystem::path& file, const int flags = SQLITE_OPEN_READONLY) {
        if (sqlite3_open_v2(file.c_str(), &_database, flags, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << "cannot open " << file << ": " << sqlite3_errmsg(_database);
        }
    }
    ~RawDatabase() { sqlite3_close_v2(_database); }
    RawDatabase(const RawDatabase&) = delete;
    RawDatabase& operator=(const RawDatabase&) = delete;

    // Every row, its columns joined with '|'.
    std::vector<std::string> Query(const std::string& sql) const {
        std::vector<std::string> rows;
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(_database, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sql << ": " << sqlite3_errmsg(_database);
            return rows;
        }
        while (sqlite3_step(statement) == SQLITE_ROW) {
            std::string row;
            for (int column = 0; column < sqlite3_column_count(statement); ++column) {
                if (column > 0) {
                    row += '|';
                }
                // SQLite owns this text and may release it at the next step, so it is copied into
                // the row at once. A NULL column gives a null pointer, which must not be appended
                // to a string; the word NULL takes its place, as in the default column of the
                // table_info check.
                const auto* text = sqlite3_column_text(statement, column);
                row += text != nullptr ? reinterpret_cast<const char*>(text) : "NULL";
            }
            rows.push_back(row);
        }
        sqlite3_finalize(statement);
        return rows;
    }

    void Run(const std::string& sql) const {
        char* error = nullptr;
        if (sqlite3_exec(_database, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            ADD_FAILURE() << sql << ": " << (error != nullptr ? error : "no message");
        }
        // The message comes from SQLite's own allocator, so it goes back through sqlite3_free,
        // which also accepts the null left after success.
        sqlite3_free(error);
    }

private:
    sqlite3* _database = nullptr;
};

// The behaviour every store shares, run on each of them so the test double cannot drift from the
// real thing.
struct StoreKind {
    const char* name;
    // Called with the folder of the test that is about to run; the kinds that keep nothing on disk
    // ignore it.
    std::function<std::unique_ptr<IPreferenceStore>(const std::filesystem::path& folder)> make;
};

// Members are initialised in the order they are declared, so _folder exists when _store is made
// from its path, and the store is closed before the folder object is destroyed. GoogleTest builds
// a new fixture for each test, so no key carries over from one to the next.
class PreferenceStoreContract : public ::testing::TestWithParam<StoreKind> {
protected:
    test::TempFolder _folder;
    std::unique_ptr<IPreferenceStore> _store = GetParam().make(_folder.path());
};

TEST_P(PreferenceStoreContract, AbsentKeyReadsEmpty) {
    EXPECT_EQ(_store->GetString("coins"), "");
    EXPECT_FALSE(_store->HasKey("coins"));
    EXPECT_NO_THROW(_store->DeleteKey("coins"));
}

TEST_P(PreferenceStoreContract, SetOverwriteAndDelete) {
    _store->SetString("coins", "10");
    _store->SetString("level", "3");
    EXPECT_EQ(_store->GetString("coins"), "10");
    _store->SetString("coins", "25");
    EXPECT_EQ(_store->GetString("coins"), "25");
    EXPECT_TRUE(_store->HasKey("coins"));

    _store->DeleteKey("coins");
    EXPECT_FALSE(_store->HasKey("coins"));
    EXPECT_EQ(_store->GetString("coins"), "");
    // The neighbouring key shows that the deletion was limited to the key it named.
    EXPECT_EQ(_store->GetString("level"), "3");
    _store->Save();
}

TEST_P(PreferenceStoreContract, EmptyValueIsStoredAndDiffersFromAbsent) {
    // A default string_view has a null data pointer besides its length of 0. SQLite binds a null
    // text pointer as NULL, which the value column refuses, so a store has to turn it into empty
    // text, and likewise for the key on the next line.
    _store->SetString("name", std::string_view{});
    _store->SetString(std::string_view{}, "empty key");
    EXPECT_TRUE(_store->HasKey("name"));
    EXPECT_EQ(_store->GetString("name"), "");
    EXPECT_TRUE(_store->HasKey(""));
    EXPECT_EQ(_store->GetString(""), "empty key");
}

TEST_P(PreferenceStoreContract, AnyTextIsStoredVerbatim) {
    // Quotes and SQL fragments would alter a statement pasted together from strings, ?1 and ?2
    // look like bound parameters, and % _ * are wildcards in pattern matches. The explicit lengths
    // 10 and 3 keep the zero bytes inside the strings, where a plain C string would end.
    const std::pair<std::string, std::string> entries[] = {
        {"it's", "say \"hi\""},
        {"x'); DROP TABLE prefs; --", "'; DELETE FROM prefs WHERE '1'='1"},
        {"key = ?1 OR 1=1", "?2"},
        {"%_*", "\\n not a newline"},
        {"Škoda 車", "emoji 🚗 and\nnewline\ttab"},
        {std::string("nul\0inside", 10), std::string("a\0b", 3)},
        {"COINS", "upper case is another key"},
        {"coins", "lower"},
    };
    // Everything is written before anything is read, so two keys treated as one, such as COINS and
    // coins, would show up as a wrong value.
    for (const auto& [key, value] : entries) {
        _store->SetString(key, value);
    }
    for (const auto& [key, value] : entries) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(_store->HasKey(key));
        EXPECT_EQ(_store->GetString(key), value);
    }
    // This is the part of a stored key before its zero byte; finding it would mean that the key
    // had been cut there.
    EXPECT_FALSE(_store->HasKey("nul"));
}

TEST_P(PreferenceStoreContract, ABatchWritesEveryEntryAndTheLastOfARepeatedKeyWins) {
    _store->SetString("saved", "coins 300");
    const IPreferenceStore::Entry purchase[] = {
        {"saved", "coins 50"}, {"garage", "owned 0,3"}, {"garage", "owned 0,4"}};
    _store->SetStrings(purchase);
    EXPECT_EQ(_store->GetString("saved"), "coins 50");
    EXPECT_EQ(_store->GetString("garage"), "owned 0,4");
    _store->SetStrings({});
    EXPECT_EQ(_store->GetString("saved"), "coins 50") << "an empty batch changes nothing";
}

// Runs every contract test once for each kind. GoogleTest makes the kind's name part of the test's
// name, so the names must be distinct and keep to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Stores, PreferenceStoreContract,
    ::testing::Values(StoreKind{"SqliteInMemory", [](const auto&) { return PreferenceStore::OpenInMemory(); }},
                      StoreKind{"SqliteFile",
                                [](const auto& folder) { return PreferenceStore::Open(folder / "prefs.sqlite3"); }},
                      StoreKind{"Recording", [](const auto&) { return std::make_unique<RecordingPreferenceStore>(); }}),
    [](const auto& tested) { return std::string(tested.param.name); });

TEST(PreferenceStore, FileKeepsValuesCommittedInTheAgreedLayout) {
    const test::TempFolder folder;
    const auto file = folder / "prefs.sqlite3";
    {
        // Lives only inside this block, so the checks after it depend on what is on disk and not
        // on an open store.
        const auto store = PreferenceStore::Open(file);
        store->SetString("level", "4");
        store->SetString("coins", "120");
        store->SetString("coins", "130");
        // Committed on return: another connection sees it while the store is still open.
        const RawDatabase other(file);
        EXPECT_EQ(other.Query("SELECT key, value FROM prefs ORDER BY key"),
                  (std::vector<std::string>{"coins|130", "level|4"}));
    }

    const RawDatabase raw(file);
    // SQLite records WAL mode in the database file itself, so a new connection reports the mode
    // that the store chose.
    EXPECT_EQ(raw.Query("PRAGMA journal_mode"), std::vector<std::string>{"wal"});
    // cid|name|type|notnull|default|pk
    EXPECT_EQ(raw.Query("PRAGMA table_info(prefs)"),
              (std::vector<std::string>{"0|key|TEXT|0|NULL|1", "1|value|TEXT|1|NULL|0"}));
    EXPECT_EQ(raw.Query("SELECT name FROM sqlite_master WHERE type = 'table'"), std::vector<std::string>{"prefs"});

    const auto reopened = PreferenceStore::Open(file);
    EXPECT_EQ(reopened->GetString("level"), "4");
    EXPECT_EQ(reopened->GetString("coins"), "130");
}

TEST(PreferenceStore, SaveMovesWritesIntoTheMainFile) {
    const test::TempFolder folder;
    const auto file = folder / "prefs.sqlite3";
    const auto store = PreferenceStore::Open(file);
    store->SetString("coins", "7");
    store->Save();
    // Committed, but only to the write-ahead log: the main file goes on giving 7 until the second
    // Save brings 8 over.
    store->SetString("coins", "8");

    // A copy of the main file alone shows what is there without the write-ahead log.
    const auto mainFileValue = [&](const std::string& copyName) {
        // copy_file throws when its target exists, so each look needs a copyName of its own.
        std::filesystem::copy_file(file, folder / copyName);
        const RawDatabase copy(folder / copyName);
        return copy.Query("SELECT value FROM prefs WHERE key = 'coins'");
    };
    EXPECT_EQ(mainFileValue("before.sqlite3"), std::vector<std::string>{"7"});
    store->Save();
    EXPECT_EQ(mainFileValue("after.sqlite3"), std::vector<std::string>{"8"});
}

// A store of ours whose first page (the table of tables) is overwritten after the file header.
std::string DamagedStoreBytes() {
    const test::TempFolder scratch;
    const auto file = scratch / "prefs.sqlite3";
    {
        const auto store = PreferenceStore::Open(file);
        store->SetString("coins", "99");
        store->Save();  // closing keeps the log; this puts the entry in the main file
    }
    auto bytes = test::TempFolder::ReadFile(file);
    bytes.replace(100, 200, std::string(200, '\xff'));
    return bytes;
}

// A store of ours with enough entries to fill several pages, all of them checkpointed into the
// main file.
std::filesystem::path WriteFullStore(const std::filesystem::path& file) {
    const auto store = PreferenceStore::Open(file);
    store->SetString("coins", "99");
    for (int i = 0; i < 300; ++i) {
        store->SetString(fmt::format("filler {}", i), std::string(100, static_cast<char>('a' + i % 26)));
    }
    store->Save();
    return file;
}

// Reads the page size from the file, so the damage starts on a page border whatever size SQLite
// chose. The header field has two bytes and cannot hold 65536, hence the special value. Both bytes
// pass through unsigned char because a negative char would spoil the sum: 0x10 0x00 gives 4096.
// The caller must supply at least 18 bytes.
std::size_t PageSize(const std::string& bytes) {
    // Big-endian at offset 16; 1 stands for 65536.
    const auto size =
        static_cast<std::size_t>(static_cast<unsigned char>(bytes[16]) << 8 | static_cast<unsigned char>(bytes[17]));
    return size == 1 ? 65536 : size;
}

// Overwrites the pages from the second on, leaving the file header and the table of tables whole,
// the way a failing disk damages a file without SQLite seeing it at a glance.
std::string DamagePagesAfterTheFirst(std::string bytes, const std::size_t pages) {
    const auto pageSize = PageSize(bytes);
    // Goes from the start of the second page through the given number of pages, or to the end of
    // the bytes if that comes first. With pages of 4096 bytes, one page means offsets 4096 to
    // 8191. Bytes that end within the first page come back unchanged.
    for (std::size_t i = pageSize; i < std::min(bytes.size(), pageSize * (pages + 1)); ++i) {
        // A fixed formula gives the same damage on every run, so a failure can be repeated.
        bytes[i] = static_cast<char>((i * 37 + 11) % 256);
    }
    return bytes;
}

// A store of ours whose header and first page are whole but whose table's first page is not.
std::string DamagedTablePageBytes() {
    const test::TempFolder scratch;
    const auto file = WriteFullStore(scratch / "prefs.sqlite3");
    return DamagePagesAfterTheFirst(test::TempFolder::ReadFile(file), 1);
}

// The bytes of a database another program made, all in the one file.
std::string DatabaseBytes(const std::string& sql) {
    const test::TempFolder scratch;
    const auto file = scratch / "other.sqlite3";
    {
        const RawDatabase other(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        other.Run(sql);
    }
    return test::TempFolder::ReadFile(file);
}

TEST(PreferenceStore, UnreadableFileIsMovedAsideAndReplaced) {
    std::string binary(4096, '\0');
    for (std::size_t i = 0; i < binary.size(); ++i) {
        binary[i] = static_cast<char>((i * 131 + 7) % 256);
    }
    struct Case {
        const char* name;
        std::string bytes;
        std::string walBytes;  // empty: no -wal companion
    };
    const Case cases[] = {
        {"text", "{\"coins\": 12}\n", ""},
        {"binary", binary, ""},
        {"with a stale log beside it", "not sqlite at all, just some words", "stale log bytes"},
        {"damaged store", DamagedStoreBytes(), ""},
        {"damaged table page", DamagedTablePageBytes(), ""},
        {"damaged table page with its log", DamagedTablePageBytes(), "log bytes of the damaged store"},
        // A start on these stopped at the first statement; they are not the game's to use.
        {"prefs with other columns",
         DatabaseBytes("CREATE TABLE prefs(name TEXT, coins INTEGER);"
                       "INSERT INTO prefs VALUES('coins', 5)"),
         ""},
        {"prefs as a view", DatabaseBytes("CREATE VIEW prefs AS SELECT 'coins' AS key, '5' AS value"), ""},
        {"other tables and no prefs", DatabaseBytes("CREATE TABLE scores(key TEXT, value TEXT)"), ""},
    };
    const std::regex asideName(R"(prefs\.sqlite3\.corrupt-\d{8}T\d{6}Z)");

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const test::TempFolder folder;
        const auto file = folder / "prefs.sqlite3";
        test::TempFolder::WriteFile(file, c.bytes);
        if (!c.walBytes.empty()) {
            test::TempFolder::WriteFile(folder / "prefs.sqlite3-wal", c.walBytes);
        }

        const LogCapture capture;
        std::unique_ptr<PreferenceStore> store;
        ASSERT_NO_THROW(store = PreferenceStore::Open(file));

        // Moved by the time Open returns, before the game has read anything from it.
        std::vector<std::filesystem::path> aside;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
            const auto name = entry.path().filename().string();
            if (std::regex_match(name, asideName)) {
                aside.push_back(entry.path());
            }
        }
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(test::TempFolder::ReadFile(aside[0]), c.bytes);
        if (!c.walBytes.empty()) {
            const auto suffix = aside[0].filename().string().substr(std::string("prefs.sqlite3").size());
            EXPECT_EQ(test::TempFolder::ReadFile(folder / ("prefs.sqlite3-wal" + suffix)), c.walBytes);
        }

        ASSERT_EQ(capture.lines().size(), 1u) << ::testing::PrintToString(capture.lines());
        EXPECT_EQ(capture.lines()[0].level, LogLevel::Warning);
        EXPECT_TRUE(capture.Contains("unreadable"));
        EXPECT_TRUE(capture.Contains(aside[0].string()));

        EXPECT_EQ(store->GetString("coins"), "");
        store->SetString("coins", "1");
        EXPECT_EQ(store->GetString("coins"), "1");
    }
}

TEST(PreferenceStore, RepeatedBreakageNeverOverwritesAnEarlierCopy) {
    const test::TempFolder folder;
    const auto file = folder / "prefs.sqlite3";
    // Both happen within the same second more often than not, which is the case that matters.
    for (const std::string bytes : {"first garbage", "second garbage"}) {
        // In the second round this overwrites the fresh store that the first Open put in the place
        // of the garbage.
        test::TempFolder::WriteFile(file, bytes);
        PreferenceStore::Open(file);
        // Clears what SQLite may have left beside the file, so the next garbage does not get a log
        // from this round. Removing a file that is not there is no error.
        std::filesystem::remove(folder / "prefs.sqlite3-wal");
        std::filesystem::remove(folder / "prefs.sqlite3-shm");
    }
    // A multiset leaves the directory order and the exact names out of the comparison. Only the
    // start of a name is tested, because two copies made within the same second cannot share one
    // name and the form of the second is left open.
    std::multiset<std::string> asideContents;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        if (entry.path().filename().string().starts_with("prefs.sqlite3.corrupt-")) {
            asideContents.insert(test::TempFolder::ReadFile(entry.path()));
        }
    }
    EXPECT_EQ(asideContents, (std::multiset<std::string>{"first garbage", "second garbage"}));
}

TEST(PreferenceStore, EmptyFileIsAFreshStoreNotABrokenOne) {
    const test::TempFolder folder;
    const auto file = folder / "prefs.sqlite3";
    // SQLite takes a file of length zero for a new database.
    test::TempFolder::WriteFile(file, "");
    const LogCapture capture;
    const auto store = PreferenceStore::Open(file);
    store->SetString("level", "1");
    EXPECT_TRUE(capture.lines().empty());
    // Counted while the store is still open, since SQLite normally removes the two companions when
    // the last connection closes. A fourth entry would be a copy moved aside.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 3);  // file, -wal, -shm
}

TEST(PreferenceStore, OpenFailureNamesTheFileAndTheReason) {
    const test::TempFolder folder;
    // SQLite creates a missing file but not a missing folder, so this open cannot succeed.
    const auto file = folder / "no such folder" / "prefs.sqlite3";
    try {
        PreferenceStore::Open(file);
        FAIL() << "no PreferenceStoreError";
    } catch (const PreferenceStoreError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find(file.string()), std::string::npos) << message;
        EXPECT_NE(message.find("unable to open database file"), std::string::npos) << message;
    }
}

// The files of a folder that were moved aside, by name.
std::vector<std::string> MovedAside(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (const auto name = entry.path().filename().string(); name.find(".corrupt-") != std::string::npos) {
            names.push_back(name);
        }
    }
    // Directory order is unspecified, so the names are sorted. A hyphen sorts before a dot, which
    // puts the -shm file first, then -wal, then the main file; the test below compares against
    // that order.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(PreferenceStore, DamageFoundDuringPlayIsMovedAsideAndTheCallMadeOnAFreshStore) {
    const struct {
        const char* name;
        std::function<void(PreferenceStore&)> call;
        std::vector<std::string> freshRows;  // what the fresh store holds after the call
    } cases[] = {
        {"read", [](PreferenceStore& store) { EXPECT_EQ(store.GetString("coins"), ""); }, {}},
        {"check", [](PreferenceStore& store) { EXPECT_FALSE(store.HasKey("coins")); }, {}},
        {"write", [](PreferenceStore& store) { store.SetString("coins", "100"); }, {"coins|100"}},
        {"delete", [](PreferenceStore& store) { store.DeleteKey("coins"); }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const test::TempFolder folder;
        const auto file = WriteFullStore(folder / "prefs.sqlite3");
        const auto store = PreferenceStore::Open(file);
        // Shows that the store was whole when it was opened, so the damage below is met by a later
        // call and not by Open.
        ASSERT_EQ(store->GetString("coins"), "99");
        {
            // Another program's write makes the store read the pages again instead of trusting
            // its cache, as it does in any game that runs for a while.
            const RawDatabase other(file, SQLITE_OPEN_READWRITE);
            // user_version is a number in the database header, so this write changes the database
            // without touching the rows of prefs.
            other.Run("PRAGMA user_version = 7");
        }
        const auto damaged = DamagePagesAfterTheFirst(test::TempFolder::ReadFile(file), 1000);
        test::TempFolder::WriteFile(file, damaged);

        const LogCapture capture;
        // This one call has to meet the damage, move the files aside and then do its work on the
        // fresh store: SetString leaves coins|100 there, while the deletion and the two reads
        // leave no row.
        ASSERT_NO_THROW(c.call(*store));

        // The file and the two SQLite keeps beside it while in use, under one new name.
        const auto aside = MovedAside(folder.path());
        ASSERT_FALSE(aside.empty());
        // The tail of the first name is used to build all three expected names, so files moved
        // aside under different tails would fail the comparison.
        const auto suffix = aside[0].substr(aside[0].find(".corrupt-"));
        const auto asideFile = folder / ("prefs.sqlite3" + suffix);
        EXPECT_EQ(aside, (std::vector<std::string>{"prefs.sqlite3-shm" + suffix, "prefs.sqlite3-wal" + suffix,
                                                   asideFile.filename().string()}));
        // Compared inside EXPECT_TRUE, so a mismatch does not print both files' binary content.
        EXPECT_TRUE(std::filesystem::exists(asideFile) && test::TempFolder::ReadFile(asideFile) == damaged)
            << "the old file is kept as it was";
        ASSERT_EQ(capture.lines().size(), 1u) << ::testing::PrintToString(capture.lines());
        EXPECT_EQ(capture.lines()[0].level, LogLevel::Warning);
        EXPECT_TRUE(capture.Contains(asideFile.string())) << ::testing::PrintToString(capture.lines());

        // Every kind of call goes on working on the fresh store.
        store->SetString("level", "2");
        EXPECT_TRUE(store->HasKey("level"));
        store->DeleteKey("level");
        store->SetString("level", "3");
        EXPECT_EQ(store->GetString("level"), "3");
        store->Save();
        // The row from the call goes first because the query sorts by key and "coins" comes before
        // "level".
        auto expected = c.freshRows;
        expected.push_back("level|3");
        const RawDatabase fresh(file);
        EXPECT_EQ(fresh.Query("SELECT key, value FROM prefs ORDER BY key"), expected);
    }
}

// Writes in a child process that is killed at once, so the log stays as a crash leaves it.
void WriteAndDie(const std::filesystem::path& file, const std::function<void(PreferenceStore&)>& writes) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const auto store = PreferenceStore::Open(file);
        writes(*store);
        ::kill(::getpid(), SIGKILL);
        ::_exit(0);  // never reached
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child was to be killed";
}

std::string Progress(const int level) {
    return fmt::format(R"({{"level":{},"levelCounter":{},"coins":0}})", level, level);
}

// Five levels finished, each checkpointed at its end, and the sixth under way with its writes in
// the log.
void PlayFiveLevelsAndStartTheSixth(PreferenceStore& store) {
    for (int level = 1; level <= 5; ++level) {
        store.SetString("saved", Progress(level));
        store.Checkpoint();
        store.WaitForCheckpoints();
    }
    store.SetString("saved", Progress(6));
    for (int i = 0; i < 20; ++i) {
        store.SetString(fmt::format("filler {}", i), std::string(500, 'f'));
    }
}

std::string RandomBytes(const std::size_t size) {
    std::string bytes(size, '\0');
    unsigned state = 12345;
    for (auto& byte : bytes) {
        state = state * 1103515245u + 12345u;
        byte = static_cast<char>(state >> 16);
    }
    return bytes;
}

TEST(PreferenceStore, RandomBytesOverTheLogCostAtMostTheLevelInProgress) {
    const test::TempFolder folder;
    const auto file = folder / "prefs.sqlite3";
    WriteAndDie(file, PlayFiveLevelsAndStartTheSixth);
    const auto log = folder / "prefs.sqlite3-wal";
    ASSERT_TRUE(std::filesystem::exists(log));
    test::TempFolder::WriteFile(log, RandomBytes(64 * 1024));

    const auto store = PreferenceStore::Open(file);
    EXPECT_EQ(store->GetString("saved"), Progress(5));
}

// What the main file holds on its own, as a copy without the log would read it.
std::vector<std::string> MainFileAloneRows(const std::filesystem::path& file) {
    const test::TempFolder scratch;
    const auto copy = scratch / "main-alone.sqlite3";
    std::filesystem::copy_file(file, copy);
    const RawDatabase alone(copy);
    if (alone.Query("SELECT 1 FROM sqlite_master WHERE name = 'prefs'").empty()) {
        return {};
    }
    return alone.Query("SELECT value FROM prefs WHERE key = 'saved'");
}

TEST(PreferenceStore, ClosingCopiesEveryWriteIntoTheMainFileAndKeepsTheLogStarted) {
    const test::TempFolder folder;
    const auto file = folder / "prefs.sqlite3";
    const auto log = folder / "prefs.sqlite3-wal";
    {
        const auto store = PreferenceStore::Open(file);
        store->SetString("saved", Progress(2));
        store->Checkpoint();
        // Written after the level's end, with no checkpoint asked for.
        store->SetString("saved", Progress(3));
    }
    EXPECT_EQ(MainFileAloneRows(file), std::vector<std::string>{Progress(3)});
    // The log stays, already started over, so the next start's first save only appends to it.
    ASSERT_TRUE(std::filesystem::exists(log));
    EXPECT_GT(std::filesystem::file_size(log), 32u);

    // A log damaged while the game is away costs nothing that was written.
    test::TempFolder::WriteFile(log, RandomBytes(64 * 1024));
    EXPECT_EQ(PreferenceStore::Open(file)->GetString("saved"), Progress(3));
}

// Many levels in a row, each ended with a checkpoint: the background thread takes the write lock
// now and then to start the log over, and a save that meets it is kept for a moment without a word.
TEST(PreferenceStore, TheGamesOwnCheckpointsAreNeverToldAsAnotherProgramsLock) {
    const test::TempFolder folder;
    const auto file = folder / "prefs.sqlite3";
    const LogCapture log;
    {
        const auto store = PreferenceStore::Open(file);
        for (int i = 0; i < 2000; ++i) {
            store->SetString("saved", Progress(i));
            if (i % 5 == 4) {
                store->Checkpoint();
            }
            store->RetryKeptWrites();
        }
        EXPECT_EQ(store->GetString("saved"), Progress(1999));
    }
    EXPECT_EQ(log.Count("locked by another program"), 0u) << ::testing::PrintToString(log.lines());
    EXPECT_EQ(MainFileAloneRows(file), std::vector<std::string>{Progress(1999)});
}

// A backup reading the store from before the last saves until after the game has quit: the copy at
// quit cannot take those saves past its read, so they stay in the log, which says so, and the next
// start reads them there.
TEST(PreferenceStore, AReadHeldThroughTheQuitLeavesTheLastSavesInTheLogAndSaysSo) {
    const test::TempFolder folder;
    const auto file = folder / "prefs.sqlite3";
    const LogCapture log;
    auto store = PreferenceStore::Open(file);
    store->SetString("saved", Progress(1));
    store->Save();
    const RawDatabase backup(file);
    backup.Run("BEGIN");
    EXPECT_EQ(backup.Query("SELECT value FROM prefs WHERE key = 'saved'"), std::vector<std::string>{Progress(1)});
    store->SetString("saved", Progress(2));
    store.reset();
    EXPECT_EQ(log.Count("kept the log from being copied into the main file at quit"), 1u)
        << ::testing::PrintToString(log.lines());
    backup.Run("COMMIT");
    EXPECT_EQ(PreferenceStore::Open(file)->GetString("saved"), Progress(2));
}

TEST(PreferenceStore, ALevelsEndSaveKeptFromALockReachesTheMainFileOnceItLands) {
    const test::TempFolder folder;
    const auto file = folder / "prefs.sqlite3";
    const auto store = PreferenceStore::Open(file);
    store->SetString("saved", Progress(1));
    {
        const RawDatabase other(file, SQLITE_OPEN_READWRITE);
        other.Run("BEGIN IMMEDIATE");
        store->SetString("saved", Progress(2));
        store->Checkpoint();
        store->WaitForCheckpoints();
        other.Run("COMMIT");
    }
    store->RetryKeptWrites();
    ASSERT_FALSE(store->HasKeptWrites());
    store->WaitForCheckpoints();
    EXPECT_EQ(MainFileAloneRows(file), std::vector<std::string>{Progress(2)}) << "without waiting for the next level";
}

TEST(PreferenceStore, ALongLogIsCopiedWithoutALevelEndAndStartedOverSmallAtOne) {
    const test::TempFolder folder;
    const auto file = folder / "prefs.sqlite3";
    const auto log = folder / "prefs.sqlite3-wal";
    const auto store = PreferenceStore::Open(file);
    // A level with a great many coins: each save adds a page to the log.
    for (int i = 0; i < 1500; ++i) {
        store->SetString("saved", Progress(i));
    }
    store->WaitForCheckpoints();
    EXPECT_FALSE(MainFileAloneRows(file).empty()) << "a log that long is copied before the level ends";

    // A save that met the background thread starting the log over was kept; this one lands it.
    store->SetString("saved", Progress(1500));
    store->Checkpoint();
    store->WaitForCheckpoints();
    EXPECT_LE(std::filesystem::file_size(log), 1024u * 1024u) << "the log is cut back once it starts over";
    EXPECT_EQ(MainFileAloneRows(file), std::vector<std::string>{Progress(1500)});
    EXPECT_EQ(PreferenceStore::Open(file)->GetString("saved"), Progress(1500));
}

// Another program with the store open in a process of its own, reading it once so that it keeps
// the log's shared index alive and the game's next start trusts that index instead of rebuilding it.
class AnotherProgramReading final {
public:
    explicit AnotherProgramReading(const std::filesystem::path& file) {
        int ready[2];
        int release[2];
        if (::pipe(ready) != 0 || ::pipe(release) != 0) {
            ADD_FAILURE() << "no pipe";
            return;
        }
        _child = ::fork();
        if (_child == 0) {
            ::close(ready[0]);
            ::close(release[1]);
            {
                const RawDatabase other(file);
                other.Query("SELECT count(*) FROM prefs");
                const char byte = 1;
                [[maybe_unused]] const auto written = ::write(ready[1], &byte, 1);
                char ignored = 0;
                [[maybe_unused]] const auto read = ::read(release[0], &ignored, 1);
            }
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(release[0]);
        _release = release[1];
        char byte = 0;
        EXPECT_EQ(::read(ready[0], &byte, 1), 1) << "the other program did not open the store";
        ::close(ready[0]);
    }
    ~AnotherProgramReading() {
        if (_child <= 0) {
            return;
        }
        ::close(_release);
        int status = 0;
        ::waitpid(_child, &status, 0);
    }
    AnotherProgramReading(const AnotherProgramReading&) = delete;
    AnotherProgramReading& operator=(const AnotherProgramReading&) = delete;

private:
    pid_t _child = -1;
    int _release = -1;
};

TEST(PreferenceStore, ADamagedLogAnotherProgramStillTrustsIsMovedAsideAndTheMainFileKept) {
    const test::TempFolder folder;
    const auto file = folder / "prefs.sqlite3";
    const auto log = folder / "prefs.sqlite3-wal";
    PreferenceStore::Open(file).reset();  // the store exists before the other program opens it
    std::string damagedLog;
    {
        std::optional<AnotherProgramReading> other(std::in_place, file);
        auto store = PreferenceStore::Open(file);
        PlayFiveLevelsAndStartTheSixth(*store);
        store->WaitForCheckpoints();
        store.reset();  // the other program still has it open, so the log stays
        auto bytes = test::TempFolder::ReadFile(log);
        ASSERT_GT(bytes.size(), 32u);
        damagedLog = bytes.substr(0, 32) + RandomBytes(bytes.size() - 32);
        test::TempFolder::WriteFile(log, damagedLog);

        const LogCapture capture;
        const auto reopened = PreferenceStore::Open(file);
        // Closing copied the sixth level's saves into the main file as well.
        EXPECT_EQ(reopened->GetString("saved"), Progress(6));
        ASSERT_EQ(capture.lines().size(), 1u) << ::testing::PrintToString(capture.lines());
        EXPECT_EQ(capture.lines()[0].level, LogLevel::Warning);
        EXPECT_TRUE(capture.Contains("moved its log")) << ::testing::PrintToString(capture.lines());
        other.reset();  // while the game holds the file, so the other program's close leaves it be
    }
    const auto aside = MovedAside(folder.path());
    ASSERT_EQ(aside.size(), 2u) << ::testing::PrintToString(aside);
    EXPECT_TRUE(aside[0].starts_with("prefs.sqlite3-shm.corrupt-"));
    EXPECT_TRUE(aside[1].starts_with("prefs.sqlite3-wal.corrupt-"));
    EXPECT_TRUE(test::TempFolder::ReadFile(folder / aside[1]) == damagedLog) << "the damaged log is kept as it was";
}

// The second page of a leaf holding table rows: losing it loses some entries, not all.
std::string DamageOneLeafOfTheTable(std::string bytes) {
    const auto pageSize = PageSize(bytes);
    int leaves = 0;
    for (std::size_t page = pageSize; page + pageSize <= bytes.size(); page += pageSize) {
        if (bytes[page] == '\x0d' && ++leaves == 2) {
            bytes.replace(page, pageSize, std::string(pageSize, '\x5a'));
            return bytes;
        }
    }
    ADD_FAILURE() << "no second leaf page";
    return bytes;
}

TEST(PreferenceStore, ADamagedMainFileKeepsEveryEntryThatCanStillBeRead) {
    const struct {
        const char* name;
        bool soundLogBeside;
        const char* coins;  // the newest value, in the log if there is one
    } cases[] = {
        {"no log", false, "99"},
        {"a sound log beside it", true, "100"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const test::TempFolder folder;
        const auto file = WriteFullStore(folder / "prefs.sqlite3");
        if (c.soundLogBeside) {
            // The newest write stays in the log, over a page the damage below leaves whole.
            WriteAndDie(file, [](PreferenceStore& store) { store.SetString("coins", "100"); });
        }
        const auto damaged = DamageOneLeafOfTheTable(test::TempFolder::ReadFile(file));
        test::TempFolder::WriteFile(file, damaged);

        const LogCapture capture;
        const auto store = PreferenceStore::Open(file);
        EXPECT_EQ(store->GetString("coins"), c.coins);
        int kept = 0;
        for (int i = 0; i < 300; ++i) {
            if (store->HasKey(fmt::format("filler {}", i))) {
                ++kept;
                EXPECT_EQ(store->GetString(fmt::format("filler {}", i)),
                          std::string(100, static_cast<char>('a' + i % 26)));
            }
        }
        EXPECT_GT(kept, 200);
        EXPECT_LT(kept, 300);
        ASSERT_EQ(capture.lines().size(), 1u) << ::testing::PrintToString(capture.lines());
        EXPECT_TRUE(capture.Contains(fmt::format("holding the {} entries that could still be read", kept + 1)))
            << ::testing::PrintToString(capture.lines());
        const auto aside = MovedAside(folder.path());
        ASSERT_FALSE(aside.empty());
        EXPECT_TRUE(test::TempFolder::ReadFile(folder / aside.back()) == damaged) << "the old file is kept as it was";
    }
}

// A write is kept once SetString returns, though the process dies at once and nothing is flushed.
TEST(PreferenceStore, AWriteSurvivesTheProcessKilledRightAfterIt) {
    const test::TempFolder folder;
    const auto file = folder / "prefs.sqlite3";
    // Closed again before the fork, because an SQLite connection must not be carried into a child
    // process. The child opens its own.
    PreferenceStore::Open(file)->SetString("saved", "before");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const auto store = PreferenceStore::Open(file);
        // SIGKILL follows at once and runs no destructor, so neither Save nor the closing of the
        // store can help to keep this value.
        store->SetString("saved", R"({"level":4,"levelCounter":9,"coins":120})");
        ::kill(::getpid(), SIGKILL);
        ::_exit(0);  // never reached
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child that ended in another way, for instance through an exception from Open, may never
    // have written, and the value check would then say nothing about a kill.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child was to be killed";
    EXPECT_EQ(PreferenceStore::Open(file)->GetString("saved"), R"({"level":4,"levelCounter":9,"coins":120})");
}

TEST(PreferenceStore, WaitsForAnotherWriterInsteadOfFailing) {
    // The two cases meet the other program's lock at different points: "writing" has its store
    // open already and waits in SetString, "opening" runs into the lock while Open is still at
    // work.
    const struct {
        const char* name;
        bool openBeforeTheWriter;
    } cases[] = {
        {"writing", true},
        {"opening", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const test::TempFolder folder;
        const auto file = folder / "prefs.sqlite3";
        // Creates the file and its table first, so the writer thread has a database to lock.
        PreferenceStore::Open(file);
        std::unique_ptr<PreferenceStore> store;
        if (c.openBeforeTheWriter) {
            store = PreferenceStore::Open(file);
        }

        std::promise<void> locked;
        std::thread writer([&file, &locked] {
            const RawDatabase other(file, SQLITE_OPEN_READWRITE);
            // Takes the write lock at once, where a plain BEGIN would wait for the first write.
            // The promise is fulfilled after this, so the main thread does not go on before the
            // lock has been asked for.
            other.Run("BEGIN IMMEDIATE");
            locked.set_value();
            // The store has to keep trying for about this long; giving up at the first busy answer
            // would throw in the main thread.
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            other.Run("COMMIT");
        });
        locked.get_future().wait();
        // EXPECT lets the test go on to the join after a throw. Leaving the function here would
        // destroy a thread that is still joinable, which ends the whole program.
        EXPECT_NO_THROW({
            if (!store) {
                store = PreferenceStore::Open(file);
            }
            store->SetString("coins", "3");
        });
        writer.join();
        ASSERT_TRUE(store);
        EXPECT_EQ(store->GetString("coins"), "3");
    }
}

TEST(PreferenceStore, AWriteIntoAFileLockedByAnotherProgramIsKeptReadBackAndSavedOnRelease) {
    const test::TempFolder folder;
    const auto file = folder / "prefs.sqlite3";
    const LogCapture log;
    const auto store = PreferenceStore::Open(file);
    store->SetString("saved", "level 1");
    store->SetString("gone", "x");
    {
        // Held on this very thread: a store that waited for it would wait out its whole timeout.
        const RawDatabase other(file, SQLITE_OPEN_READWRITE);
        other.Run("BEGIN IMMEDIATE");
        EXPECT_NO_THROW(store->SetString("saved", "level 2"));
        EXPECT_NO_THROW(store->DeleteKey("gone"));
        EXPECT_TRUE(store->HasKeptWrites());
        EXPECT_EQ(store->GetString("saved"), "level 2");
        EXPECT_FALSE(store->HasKey("gone"));
        EXPECT_EQ(other.Query("SELECT value FROM prefs WHERE key = 'saved'"), std::vector<std::string>{"level 1"});
        store->RetryKeptWrites();
        EXPECT_TRUE(store->HasKeptWrites());
        other.Run("COMMIT");
    }
    store->RetryKeptWrites();
    EXPECT_FALSE(store->HasKeptWrites());
    EXPECT_EQ(log.Count("locked by another program"), 1u);
    const RawDatabase reader(file);
    EXPECT_EQ(reader.Query("SELECT key, value FROM prefs ORDER BY key"), std::vector<std::string>{"saved|level 2"});
}

// A write that fails on its second entry (here another program's rule refuses the key, as a full
// disk or a damaged page might) leaves the first unwritten too, and the store goes on working.
TEST(PreferenceStore, ABatchThatFailsHalfWayWritesNoneOfIt) {
    const test::TempFolder folder;
    const auto file = folder / "prefs.sqlite3";
    const auto store = PreferenceStore::Open(file);
    store->SetString("saved", "coins 300");
    {
        const RawDatabase other(file, SQLITE_OPEN_READWRITE);
        other.Run(
            "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'garage' "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    }
    const IPreferenceStore::Entry purchase[] = {{"saved", "coins 50"}, {"garage", "owned 0,3"}};
    EXPECT_THROW(store->SetStrings(purchase), PreferenceStoreError);
    EXPECT_EQ(store->GetString("saved"), "coins 300");
    EXPECT_FALSE(store->HasKey("garage"));
    EXPECT_EQ(RawDatabase(file).Query("SELECT key, value FROM prefs ORDER BY key"),
              std::vector<std::string>{"saved|coins 300"});

    store->SetString("level", "4");
    EXPECT_EQ(store->GetString("level"), "4") << "the failed batch left no transaction open";
}

TEST(PreferenceStore, ABatchKeptFromALockedFileLandsWhole) {
    const test::TempFolder folder;
    const auto file = folder / "prefs.sqlite3";
    const LogCapture log;
    const auto store = PreferenceStore::Open(file);
    store->SetString("saved", "coins 300");
    {
        const RawDatabase other(file, SQLITE_OPEN_READWRITE);
        other.Run("BEGIN IMMEDIATE");
        const IPreferenceStore::Entry purchase[] = {{"saved", "coins 50"}, {"garage", "owned 0,3"}};
        store->SetStrings(purchase);
        EXPECT_EQ(store->GetString("saved"), "coins 50");
        EXPECT_EQ(store->GetString("garage"), "owned 0,3");
        EXPECT_EQ(other.Query("SELECT key, value FROM prefs ORDER BY key"),
                  std::vector<std::string>{"saved|coins 300"});
        other.Run("COMMIT");
    }
    store->RetryKeptWrites();
    EXPECT_FALSE(store->HasKeptWrites());
    EXPECT_EQ(RawDatabase(file).Query("SELECT key, value FROM prefs ORDER BY key"),
              (std::vector<std::string>{"garage|owned 0,3", "saved|coins 50"}));
}

TEST(PreferenceStore, QuittingWhileAnotherProgramKeepsTheLockNamesTheUnsavedKey) {
    const test::TempFolder folder;
    const auto file = folder / "prefs.sqlite3";
    const LogCapture log;
    const auto store = PreferenceStore::Open(file);
    store->SetString("saved", "level 1");
    const RawDatabase other(file, SQLITE_OPEN_READWRITE);
    other.Run("BEGIN IMMEDIATE");
    store->SetString("saved", "level 2");
    EXPECT_FALSE(store->SaveKeptWrites(std::chrono::milliseconds(0)));
    EXPECT_FALSE(store->HasKeptWrites());
    EXPECT_EQ(log.Count("not saved: 'saved'"), 1u);
    other.Run("COMMIT");
    EXPECT_EQ(store->GetString("saved"), "level 1") << "what could not be saved is not pretended to be";
}

// Opens the store in a child process as a user with no special rights, since root writes any file
// whatever its mode. Returns the error, "" when it opened, or nothing when rights cannot be dropped.
std::optional<std::string> OpenAsAPlayer(const std::filesystem::path& file) {
    return test::AsAPlayer([&]() -> std::string {
        try {
            PreferenceStore::Open(file);
            return "";
        } catch (const PreferenceStoreError& error) {
            return error.what();
        }
    });
}

TEST(PreferenceStore, StoreThatCannotBeWrittenStopsTheOpenAndIsLeftAlone) {
    // In the first case the file itself refuses writes though its folder is open to everyone. In
    // the second the file may be written, but SQLite has no place to create the -wal and -shm
    // files it needs.
    const struct {
        const char* name;
        std::filesystem::perms folderMode;
        std::filesystem::perms fileMode;
    } cases[] = {
        {"read-only file", std::filesystem::perms::all, std::filesystem::perms(0444)},
        {"read-only folder", std::filesystem::perms(0555), std::filesystem::perms(0666)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const test::TempFolder folder;
        const auto file = folder / "prefs.sqlite3";
        PreferenceStore::Open(file)->SetString("coins", "40");
        // The store above is already closed, so these bytes are settled before the rights are
        // taken away.
        const auto before = test::TempFolder::ReadFile(file);
        std::filesystem::permissions(file, c.fileMode);
        std::filesystem::permissions(folder.path(), c.folderMode);

        const auto failure = OpenAsAPlayer(file);

        // Given back before the skip and the checks, so no way out of the loop leaves the folder
        // read-only.
        std::filesystem::permissions(folder.path(), std::filesystem::perms::owner_all);
        if (!failure) {
            GTEST_SKIP() << "cannot run as a user without root rights";
        }
        EXPECT_EQ(*failure, fmt::format("Preference file '{}' cannot be written: attempt to write a readonly database",
                                        file.string()));
        EXPECT_EQ(test::TempFolder::ReadFile(file), before);
        // A file that cannot be written is not a damaged one: it has to stay under its own name,
        // where the player can put the rights in order and find the values again.
        EXPECT_TRUE(MovedAside(folder.path()).empty());
    }
}

}  // namespace
}  // namespace engine
