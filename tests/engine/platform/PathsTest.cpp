// SPDX-License-Identifier: MIT
#include "engine/platform/Paths.hpp"

#include "engine/platform/TempFolder.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace engine {
namespace {

using Environment = std::map<std::string, std::string>;

// Stands in for the process environment, so the tests neither read nor change the real one. As
// with getenv, an unset variable gives null and one set to nothing gives an empty string, which
// lets the cases tell the two apart. The lookup holds a reference to the map and returns pointers
// into it, so the map must outlive it.
Paths::GetEnv Lookup(const Environment& environment) {
    return [&environment](const char* name) -> const char* {
        const auto found = environment.find(name);
        return found == environment.end() ? nullptr : found->second.c_str();
    };
}

TEST(Paths, FromEnvironmentFollowsTheDesktopConventions) {
    struct Case {
        const char* name;
        Environment environment;
        // Filled in the order data, state, config.
        Paths expected;
    };
    // A variable counts only when it holds an absolute path; otherwise the default under HOME is
    // used, for that folder alone. "~/.config" is relative here, because expanding the tilde is
    // the shell's work. The trailing slash of "/c/" does not double: the result is "/c/convoy".
    // HOME may be missing when all three variables are absolute.
    const Case cases[] = {
        {"only HOME",
         {{"HOME", "/home/ada"}},
         {"/home/ada/.local/share/convoy", "/home/ada/.local/state/convoy", "/home/ada/.config/convoy"}},
        {"all absolute",
         {{"HOME", "/home/ada"}, {"XDG_DATA_HOME", "/d"}, {"XDG_STATE_HOME", "/s/t"}, {"XDG_CONFIG_HOME", "/c/"}},
         {"/d/convoy", "/s/t/convoy", "/c/convoy"}},
        {"empty means unset",
         {{"HOME", "/home/ada"}, {"XDG_DATA_HOME", ""}, {"XDG_STATE_HOME", ""}, {"XDG_CONFIG_HOME", ""}},
         {"/home/ada/.local/share/convoy", "/home/ada/.local/state/convoy", "/home/ada/.config/convoy"}},
        {"relative means unset",
         {{"HOME", "/home/ada"},
          {"XDG_DATA_HOME", "data"},
          {"XDG_STATE_HOME", "./state"},
          {"XDG_CONFIG_HOME", "~/.config"}},
         {"/home/ada/.local/share/convoy", "/home/ada/.local/state/convoy", "/home/ada/.config/convoy"}},
        {"each variable on its own",
         {{"HOME", "/home/ada"}, {"XDG_STATE_HOME", "/var/tmp/st"}, {"XDG_CONFIG_HOME", "cfg"}},
         {"/home/ada/.local/share/convoy", "/var/tmp/st/convoy", "/home/ada/.config/convoy"}},
        {"HOME not needed",
         {{"XDG_DATA_HOME", "/d"}, {"XDG_STATE_HOME", "/s"}, {"XDG_CONFIG_HOME", "/c"}},
         {"/d/convoy", "/s/convoy", "/c/convoy"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Paths::FromEnvironment(Lookup(c.environment)), c.expected);
    }
}

TEST(Paths, FromEnvironmentRefusesAMissingHomeWhenItIsNeeded) {
    struct Case {
        const char* name;
        Environment environment;
        const char* variable;  // the one that needed HOME
    };
    // The expected variable is the first, in the order data, state, config, that has to fall back
    // on HOME. With XDG_DATA_HOME at "/d" and HOME empty, data is settled and state is the one to
    // fail. An empty or relative HOME is refused like a missing one.
    const Case cases[] = {
        {"nothing set", {}, "XDG_DATA_HOME"},
        {"HOME empty", {{"HOME", ""}, {"XDG_DATA_HOME", "/d"}}, "XDG_STATE_HOME"},
        {"HOME relative", {{"HOME", "home/ada"}, {"XDG_DATA_HOME", "/d"}, {"XDG_STATE_HOME", "/s"}}, "XDG_CONFIG_HOME"},
        {"XDG relative and no HOME",
         {{"XDG_DATA_HOME", "rel"}, {"XDG_STATE_HOME", "/s"}, {"XDG_CONFIG_HOME", "/c"}},
         "XDG_DATA_HOME"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            Paths::FromEnvironment(Lookup(c.environment));
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "no PathsError";
        } catch (const PathsError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find("HOME"), std::string::npos) << message;
            EXPECT_NE(message.find(c.variable), std::string::npos) << message;
        }
    }
}

TEST(Paths, InDirectoryPutsEveryFileInThatFolder) {
    const auto paths = Paths::InDirectory("/tmp/run 7");
    // The extra parentheses keep the macro from taking the commas inside the braces as separators
    // between its arguments.
    EXPECT_EQ(paths, (Paths{"/tmp/run 7", "/tmp/run 7", "/tmp/run 7"}));
    EXPECT_EQ(paths.PreferencesFile(), "/tmp/run 7/prefs.sqlite3");
    EXPECT_EQ(paths.LogFile(), "/tmp/run 7/convoy.log");
    EXPECT_EQ(paths.SettingsFile(), "/tmp/run 7/settings.json");
}

TEST(Paths, CreateAllMakesNestedFoldersAndMayRunAgain) {
    const test::TempFolder root;
    // Data lies two missing folders deep and state one, so CreateAll has to make the parents too.
    const Paths paths{root / "a/b/data", root / "s/state", root / "config"};
    paths.CreateAll();
    EXPECT_NO_THROW(paths.CreateAll());
    for (const auto& folder : {paths.data, paths.state, paths.config}) {
        EXPECT_TRUE(std::filesystem::is_directory(folder)) << folder;
    }
}

TEST(Paths, CreateAllNamesTheFolderItCouldNotMake) {
    const test::TempFolder root;
    test::TempFolder::WriteFile(root / "blocker", "a file where a folder should be");
    // State would lie below a plain file, which fails even for root. The data folder before it can
    // be made, so the message has to name the folder that failed and not simply the first.
    const Paths paths{root / "data", root / "blocker" / "state", root / "config"};
    try {
        paths.CreateAll();
        FAIL() << "no PathsError";
    } catch (const PathsError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find(paths.state.string()), std::string::npos) << message;
        EXPECT_NE(message.find("Not a directory"), std::string::npos) << message;
    }
}

}  // namespace
}  // namespace engine
