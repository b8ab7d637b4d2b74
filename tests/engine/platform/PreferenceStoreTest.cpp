#include "engine/platform/PreferenceStore.hpp"

#include "engine/platform/LogCapture.hpp"
#include "engine/platform/RecordingPreferenceStore.hpp"
#include "engine/platform/TempFolder.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace engine {
namespace {

// A raw connection for looking at the file the way another program would.
class RawDatabase final {
public:
    explicit RawDatabase(const std::filesystem::path& file) {
        if (sqlite3_open_v2(file.c_str(), &_database, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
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
                const auto* text = sqlite3_column_text(statement, column);
                row += text != nullptr ? reinterpret_cast<const char*>(text) : "NULL";
            }
            rows.push_back(row);
        }
        sqlite3_finalize(statement);
        return rows;
    }

private:
    sqlite3* _database = nullptr;
};

// The behaviour every store shares, run on each of them so the test double cannot drift from the
// real thing.
struct StoreKind {
    const char* name;
    std::function<std::unique_ptr<IPreferenceStore>(const std::filesystem::path& folder)> make;
};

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
    EXPECT_EQ(_store->GetString("level"), "3");
    _store->Save();
}

TEST_P(PreferenceStoreContract, EmptyValueIsStoredAndDiffersFromAbsent) {
    _store->SetString("name", std::string_view{});
    _store->SetString(std::string_view{}, "empty key");
    EXPECT_TRUE(_store->HasKey("name"));
    EXPECT_EQ(_store->GetString("name"), "");
    EXPECT_TRUE(_store->HasKey(""));
    EXPECT_EQ(_store->GetString(""), "empty key");
}

TEST_P(PreferenceStoreContract, AnyTextIsStoredVerbatim) {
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
    for (const auto& [key, value] : entries) {
        _store->SetString(key, value);
    }
    for (const auto& [key, value] : entries) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(_store->HasKey(key));
        EXPECT_EQ(_store->GetString(key), value);
    }
    EXPECT_FALSE(_store->HasKey("nul"));
}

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
    store->SetString("coins", "8");

    // A copy of the main file alone shows what is there without the write-ahead log.
    const auto mainFileValue = [&](const std::string& copyName) {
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
    PreferenceStore::Open(file)->SetString("coins", "99");
    auto bytes = test::TempFolder::ReadFile(file);
    bytes.replace(100, 200, std::string(200, '\xff'));
    return bytes;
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
        EXPECT_EQ(store->GetString("coins"), "");
        store->SetString("coins", "1");
        EXPECT_EQ(store->GetString("coins"), "1");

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
    }
}

TEST(PreferenceStore, RepeatedBreakageNeverOverwritesAnEarlierCopy) {
    const test::TempFolder folder;
    const auto file = folder / "prefs.sqlite3";
    // Both happen within the same second more often than not, which is the case that matters.
    for (const std::string bytes : {"first garbage", "second garbage"}) {
        test::TempFolder::WriteFile(file, bytes);
        PreferenceStore::Open(file);
        std::filesystem::remove(folder / "prefs.sqlite3-wal");
        std::filesystem::remove(folder / "prefs.sqlite3-shm");
    }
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
    test::TempFolder::WriteFile(file, "");
    const LogCapture capture;
    const auto store = PreferenceStore::Open(file);
    store->SetString("level", "1");
    EXPECT_TRUE(capture.lines().empty());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 3);  // file, -wal, -shm
}

TEST(PreferenceStore, OpenFailureNamesTheFileAndTheReason) {
    const test::TempFolder folder;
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

}  // namespace
}  // namespace engine
