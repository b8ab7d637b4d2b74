// SPDX-License-Identifier: MIT
// Runs the shipped binary the way players, scripts and CI start it, and looks at what it leaves
// behind in its data folder.

#include "engine/platform/TempFolder.hpp"
#include "support/ContentCopy.hpp"
#include "support/GameProcess.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using engine::test::TempFolder;
using Pellworth::test::GameProcess;

// Starts the game binary as a separate process and checks its exit code, its output and the
// preference database it leaves in a temporary data folder. RunConvoy does the launching and
// RunHeadless adds the options for a three-frame run. The database is read and changed directly
// through SQLite, so the checks do not lean on the game's own storage code. A test that plants a
// record first lets the game run once, since that run creates the database. This constant is the
// record expected when there was no usable progress to start from.
constexpr const char* kFresh = R"({"level":0,"levelCounter":0,"coins":0})";

// The exit code starts at -1 so that a result nobody filled in cannot pass for a successful run.
struct RunResult {
    int exitCode = -1;
    std::string out;
    std::string err;

    // Returns the matching lines of standard error whole, prefix included and without the newline,
    // in the order printed. A last line that lacks a newline is still found.
    std::vector<std::string> ErrLines(std::string_view prefix) const {
        std::vector<std::string> lines;
        std::istringstream in(err);
        for (std::string line; std::getline(in, line);) {
            if (line.starts_with(prefix)) {
                lines.push_back(line);
            }
        }
        return lines;
    }
};

// Runs convoy with these arguments and no attribution key from the environment, so the run does
// not depend on the machine it runs on.
RunResult RunConvoy(const std::vector<std::string>& arguments) {
    const GameProcess::Result run = GameProcess().Unset("CONVOY_ATTRIBUTION_KEY").Run(arguments);
    return RunResult{.exitCode = run.exitCode, .out = run.out, .err = run.err};
}

RunResult RunHeadless(const std::filesystem::path& dataFolder, const std::filesystem::path& content) {
    return RunConvoy({"--headless", "--frames", "3", "--data-dir", dataFolder.string(), "--content", content.string()});
}

// The preference entries of a data folder, read the way any other program would read the file.
std::map<std::string, std::string> ReadPreferences(const std::filesystem::path& file) {
    std::map<std::string, std::string> entries;
    sqlite3* database = nullptr;
    // Read-only and without the create flag, so a missing file is reported as a test failure and
    // not turned into an empty database.
    if (sqlite3_open_v2(file.c_str(), &database, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << "cannot open " << file << ": " << sqlite3_errmsg(database);
        // SQLite usually hands out a handle even when opening fails, and it has to be closed. The
        // error text belongs to that handle, so it is read first.
        sqlite3_close_v2(database);
        return entries;
    }
    sqlite3_stmt* statement = nullptr;
    // A file without a prefs table fails here. The statement then stays null, which
    // sqlite3_finalize accepts, so both branches share the cleanup below.
    if (sqlite3_prepare_v2(database, "SELECT key, value FROM prefs", -1, &statement, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << file << ": " << sqlite3_errmsg(database);
    } else {
        while (sqlite3_step(statement) == SQLITE_ROW) {
            const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
            // The column pointers last only until the next step, so the texts are copied into the
            // map now. A NULL column becomes an empty string, as std::string cannot be built from
            // a null pointer.
            entries[key ? key : ""] = value ? value : "";
        }
    }
    sqlite3_finalize(statement);
    sqlite3_close_v2(database);
    return entries;
}

// The database and its prefs table must already exist, as the open flags do not create a file. A
// failed ASSERT leaves just this helper, not the test that called it.
void WritePreference(const std::filesystem::path& file, const std::string& key, const std::string& value) {
    sqlite3* database = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file.c_str(), &database, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(database, "INSERT OR REPLACE INTO prefs(key, value) VALUES(?1, ?2)", -1, &statement,
                                 nullptr),
              SQLITE_OK);
    // Parameters count from 1, unlike the result columns, which count from 0. SQLITE_TRANSIENT
    // makes SQLite take its own copy of the text.
    sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(statement, 2, value.c_str(), -1, SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(statement), SQLITE_DONE);
    sqlite3_finalize(statement);
    sqlite3_close_v2(database);
}

// An empty optional means there is no such entry, which differs from an entry holding an empty
// text. A file that cannot be opened also gives an empty optional, with a test failure already
// recorded.
std::optional<std::string> Saved(const std::filesystem::path& dataFolder) {
    const auto entries = ReadPreferences(dataFolder / "prefs.sqlite3");
    const auto found = entries.find("saved");
    return found == entries.end() ? std::nullopt : std::optional(found->second);
}

TEST(HeadlessRun, FirstRunSavesFreshProgress) {
    const TempFolder data;
    const RunResult run = RunHeadless(data.path(), CONVOY_SOURCE_CONTENT_DIR);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The comparison holds only if the entry exists and its text matches exactly, so a missing
    // record fails here too.
    EXPECT_EQ(Saved(data.path()), kFresh);
}

// What one run saved is where the next one starts; an unreadable record is kept and replaced.
TEST(HeadlessRun, NextRunStartsFromTheSavedRecord) {
    // The first record comes back unchanged, the second keeps its 25 coins and gets zeros for the
    // absent fields, and the third is cut off before a value, so it is set aside whole and fresh
    // progress takes its place.
    const struct {
        const char* saved;
        const char* savedAfter;
        const char* corruptAfter;  // null: nothing kept aside
    } cases[] = {
        {R"({"level":3,"levelCounter":2,"coins":30})", R"({"level":3,"levelCounter":2,"coins":30})", nullptr},
        {R"({"coins":25})", R"({"level":0,"levelCounter":0,"coins":25})", nullptr},
        {R"({"level":3,"coins")", kFresh, R"({"level":3,"coins")"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved);
        const TempFolder data;
        // This first run is what creates the database that WritePreference opens.
        ASSERT_EQ(RunHeadless(data.path(), CONVOY_SOURCE_CONTENT_DIR).exitCode, 0);
        WritePreference(data / "prefs.sqlite3", "saved", c.saved);

        const RunResult run = RunHeadless(data.path(), CONVOY_SOURCE_CONTENT_DIR);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const auto entries = ReadPreferences(data / "prefs.sqlite3");
        // Looked up with count first because at() would throw on a missing key and end the test
        // without showing the difference.
        EXPECT_EQ(entries.count("saved") ? entries.at("saved") : "", c.savedAfter);
        if (c.corruptAfter) {
            EXPECT_EQ(entries.count("saved.corrupt") ? entries.at("saved.corrupt") : "", c.corruptAfter);
        } else {
            EXPECT_EQ(entries.count("saved.corrupt"), 0u);
        }
    }
}

TEST(HeadlessRun, PreferenceFileThatIsNotADatabaseIsMovedAside) {
    const TempFolder data;
    const std::string junk = "these bytes were never an SQLite database\n";
    TempFolder::WriteFile(data / "prefs.sqlite3", junk);

    const RunResult run = RunHeadless(data.path(), CONVOY_SOURCE_CONTENT_DIR);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Saved(data.path()), kFresh);

    std::vector<std::filesystem::path> movedAside;
    for (const auto& entry : std::filesystem::directory_iterator(data.path())) {
        // Matched by the start of the name, so a suffix after it is allowed; the size check below
        // still demands exactly one such file.
        if (entry.path().filename().string().starts_with("prefs.sqlite3.corrupt")) {
            movedAside.push_back(entry.path());
        }
    }
    ASSERT_EQ(movedAside.size(), 1u);
    EXPECT_EQ(TempFolder::ReadFile(movedAside.front()), junk) << "the old file is kept as it was";
    // The player is told where it went.
    EXPECT_NE(run.err.find(movedAside.front().filename().string()), std::string::npos) << run.err;
}

TEST(HeadlessRun, BrokenContentStopsTheGameWithOneMessage) {
    const Pellworth::test::ContentCopy content;
    // A text where a number belongs, in a level other than the one a fresh run starts with, so the
    // error has to come from checking the content and not from playing that level.
    content.Edit("levels/level04.json", [](engine::JsonDocument& level) { level["needCarCount"] = "many"; });
    const TempFolder data;

    const RunResult run = RunHeadless(data.path(), content.path());
    EXPECT_EQ(run.exitCode, 2);
    const auto messages = run.ErrLines("convoy:");
    // One line with the prefix, no more: it has to name both the file and the field.
    ASSERT_EQ(messages.size(), 1u) << run.err;
    EXPECT_NE(messages.front().find("levels/level04.json"), std::string::npos) << messages.front();
    EXPECT_NE(messages.front().find("needCarCount"), std::string::npos) << messages.front();
    // Stopped before the game began: no progress was read or written.
    if (std::filesystem::exists(data / "prefs.sqlite3")) {
        // No database at all is fine as well; if there is one, it must hold no saved entry.
        EXPECT_EQ(Saved(data.path()), std::nullopt);
    }
}

TEST(HeadlessRun, HelpListsTheOptions) {
    const RunResult run = RunConvoy({"--help"});
    EXPECT_EQ(run.exitCode, 0);
    for (const char* option : {"--headless", "--frames", "--content", "--data-dir", "--help"}) {
        EXPECT_NE(run.out.find(option), std::string::npos) << option << " missing from:\n" << run.out;
    }
}

TEST(HeadlessRun, BadCommandLineExitsWithTwo) {
    const TempFolder data;
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus"},
        {"--headless", "--frames", "-1"},
        {"--headless", "--frames", "many"},
        {"--headless", "--frames"},
        {"--headless", "--content", (data / "no-such-folder").string()},
        {"--headless", "stray"},
    };
    for (const auto& arguments : cases) {
        std::string shown;
        for (const auto& argument : arguments) {
            shown += argument + " ";
        }
        SCOPED_TRACE(shown);
        // Always given a data folder, so a run that wrongly goes ahead cannot touch the real one.
        std::vector<std::string> full = {"--data-dir", data.path().string()};
        // The case goes after the data folder so that its own last word stays last: "--frames"
        // without a value would otherwise be followed by "--data-dir".
        full.insert(full.end(), arguments.begin(), arguments.end());
        const RunResult run = RunConvoy(full);
        // Expected, not asserted, so the remaining command lines are still tried after a failure.
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_FALSE(run.err.empty()) << "the reason is printed";
    }
}

}  // namespace
