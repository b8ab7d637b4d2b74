// SPDX-License-Identifier: MIT
#include "app/GameSettings.hpp"

#include "engine/core/Json.hpp"
#include "engine/core/LogCapture.hpp"
#include "engine/platform/TempFolder.hpp"
#include "support/UnreadableFile.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace Pellworth {
namespace {

using engine::test::TempFolder;

// Checks how GameSettings::Load settles on an attribution key from an environment lookup and a
// settings file, and what it logs on the way. Both sources are passed in, so a test decides them
// without touching the real environment. The first test runs a table of source pairs, and the
// second puts files that cannot be read in the place of settings.json. Each case compares the
// resulting key and the captured log lines, whose number and wording are part of the contract.
constexpr const char* kEnvKey = "ENVKEY0000000000000000000000000A";
constexpr const char* kFileKey = "FILEKEY000000000000000000000000B";

// One row of the table. An absent optional and an empty or useless value are different inputs: a
// nullopt file is never written, while "{}" is a real file that has no key.
struct SettingsCase {
    const char* what;
    std::optional<std::string> environment;  // CONVOY_ATTRIBUTION_KEY; unset when empty
    std::optional<std::string> file;         // settings.json; none when empty
    std::optional<std::string> key;          // the key the game ends up with
    std::size_t lines;                       // log lines while loading
    const char* lineMentions;                // a text every such line holds
};

// The key is pasted in without JSON escaping, so a quote or backslash in it would break the
// document instead of testing the key.
std::string FileWithKey(const std::string& key) { return R"({"attributionKey":")" + key + R"("})"; }

TEST(GameSettings, AttributionKeyFromEnvironmentOrFile) {
    // A problem with the file and the lack of a key are counted separately: a broken file costs 1
    // line when the environment supplies the key and 2 when nothing does. Rejected keys of 31 and
    // 33 characters sit on either side of the accepted length of 32.
    const SettingsCase cases[] = {
        {"environment wins over the file", kEnvKey, FileWithKey(kFileKey), kEnvKey, 0, ""},
        {"file alone", std::nullopt, FileWithKey(kFileKey), kFileKey, 0, ""},
        {"an empty variable counts as unset", "", FileWithKey(kFileKey), kFileKey, 0, ""},
        {"environment alone, no file", kEnvKey, std::nullopt, kEnvKey, 0, ""},
        {"other settings beside the key", std::nullopt,
         R"({"volume":3,"attributionKey":")" + std::string(kFileKey) + "\"}", kFileKey, 0, ""},

        {"no key anywhere", std::nullopt, std::nullopt, std::nullopt, 1, "Attribution is off"},
        {"a file without a key", std::nullopt, "{}", std::nullopt, 1, "Attribution is off"},
        {"lower case", "envkey0000000000000000000000000a", std::nullopt, std::nullopt, 1, "CONVOY_ATTRIBUTION_KEY"},
        {"31 characters", "ENVKEY000000000000000000000000A", std::nullopt, std::nullopt, 1, "CONVOY_ATTRIBUTION_KEY"},
        {"33 characters", "ENVKEY00000000000000000000000000A", std::nullopt, std::nullopt, 1, "CONVOY_ATTRIBUTION_KEY"},
        {"a space inside", "ENVKEY000000000000 00000000000000", std::nullopt, std::nullopt, 1,
         "CONVOY_ATTRIBUTION_KEY"},
        // A wrong key that was set on purpose is reported, not silently swapped for another one.
        {"malformed environment key beside a good file key", "not-a-key", FileWithKey(kFileKey), std::nullopt, 1,
         "CONVOY_ATTRIBUTION_KEY"},
        {"malformed key in the file", std::nullopt, FileWithKey("FILEKEY-00000000000000000000000B"), std::nullopt, 1,
         "attributionKey"},
        {"key in the file as a number", std::nullopt, R"({"attributionKey":12345})", std::nullopt, 1, "attributionKey"},

        {"broken file, key from the environment", kEnvKey, "{\"attributionKey\": ", kEnvKey, 1, "settings.json"},
        {"file of the wrong shape, key from the environment", kEnvKey, R"(["attributionKey"])", kEnvKey, 1,
         "settings.json"},
        {"broken file and no key", std::nullopt, "attributionKey=" + std::string(kFileKey), std::nullopt, 2,
         "settings.json"},
    };
    for (const SettingsCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case, so a settings file from an earlier row cannot supply a key
        // to one that expects none.
        const TempFolder folder;
        const auto settingsFile = folder / "settings.json";
        if (c.file) {
            TempFolder::WriteFile(settingsFile, *c.file);
        }
        const std::map<std::string, std::string> environment =
            c.environment ? std::map<std::string, std::string>{{"CONVOY_ATTRIBUTION_KEY", *c.environment}}
                          : std::map<std::string, std::string>{};
        // Follows the getenv convention of nullptr for an unset name. The pointer returned leads
        // into the map's own string, so the map has to outlive the call to Load.
        const auto getEnv = [&environment](const char* name) -> const char* {
            const auto found = environment.find(name);
            return found == environment.end() ? nullptr : found->second.c_str();
        };

        // Opened just before Load, so the counts below cover the lines written while loading.
        const engine::LogCapture log;
        const GameSettings settings = GameSettings::Load(settingsFile, getEnv);

        // Must stop the case on a mismatch, because the next step dereferences the optional
        // whenever the row expects a key.
        ASSERT_EQ(settings.attributionKey.has_value(), c.key.has_value());
        if (c.key) {
            EXPECT_EQ(settings.attributionKey->secret(), *c.key);
        }
        EXPECT_EQ(log.lines().size(), c.lines);
        // Equal counts mean that no line lacks the expected text; with two lines, both have to
        // name settings.json.
        EXPECT_EQ(log.Count(c.lineMentions), c.lines) << "each line says what it is about";
        // The key is a secret, well-formed or not: no line may carry it.
        for (const auto& line : log.lines()) {
            // An empty text is found at position 0 of any string, so searching for an empty
            // variable would fail on every line.
            if (c.environment && !c.environment->empty()) {
                EXPECT_EQ(line.text.find(*c.environment), std::string::npos) << line;
            }
            // The prefix is shared by the good and the malformed file keys, so a line that quotes
            // only the start of one is caught too.
            EXPECT_EQ(line.text.find("FILEKEY"), std::string::npos) << line;
        }
    }
}

// A settings file the game cannot read is one line and the default settings, never a wait: a
// FIFO in its place is not even opened.
TEST(GameSettings, ASettingsFileThatCannotBeReadIsOneLine) {
    const auto cases = test::UnreadableFiles(FileWithKey(kFileKey));
    // With a good key from the environment, no line about a missing key is due, which leaves
    // exactly the one about the file.
    const auto getEnv = [](const char* name) -> const char* {
        return std::string_view(name) == "CONVOY_ATTRIBUTION_KEY" ? kEnvKey : nullptr;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TempFolder folder;
        const auto settingsFile = folder / "settings.json";
        // Puts the unreadable file in place. The result is kept past Load because, where it is
        // set, it can tell whether the FIFO was opened.
        const auto fifo = c.make(settingsFile);
        const engine::LogCapture log;
        const GameSettings settings = GameSettings::Load(settingsFile, getEnv);

        ASSERT_TRUE(settings.attributionKey.has_value());
        EXPECT_EQ(settings.attributionKey->secret(), kEnvKey);
        // An assertion rather than an expectation, since the checks below index the first line.
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].text.find(settingsFile.string()), std::string::npos) << log.lines()[0].text;
        EXPECT_NE(log.lines()[0].text.find(c.named), std::string::npos) << log.lines()[0].text;
        if (fifo) {
            EXPECT_FALSE(fifo->opened());
        }
    }
}

}  // namespace
}  // namespace Pellworth
