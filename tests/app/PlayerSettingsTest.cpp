/*
 * Checks how player settings are read back from a file in a folder. A test makes a fresh temporary
 * folder, asks FileIn for the path, puts something there or nothing, and compares what Load
 * returns with a PlayerSettings value. Load answers trouble with default settings and a log line,
 * so the tests that count lines start a LogCapture before calling it.
 */
#include "app/PlayerSettings.hpp"

#include "../engine/platform/TempFolder.hpp"
#include "engine/core/Json.hpp"
#include "engine/core/LogCapture.hpp"
#include "support/UnreadableFile.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace Pellworth {
namespace {

using engine::test::TempFolder;

TEST(PlayerSettings, MissingFileMeansDefaultsWithoutComplaint) {
    const TempFolder folder;
    engine::LogCapture log;
    EXPECT_EQ(PlayerSettings::Load(PlayerSettings::FileIn(folder.path())), PlayerSettings{});
    // A missing file is the one case here that must give defaults silently; a file that is there
    // but cannot be used has to leave a line.
    EXPECT_TRUE(log.lines().empty());
}

TEST(PlayerSettings, SavedSettingsComeBack) {
    const TempFolder folder;
    PlayerSettings saved;
    // A field left at its default would compare equal even if ToJson or Load dropped it, so a new
    // setting needs a value here that differs from its default.
    saved.muted = true;
    saved.fullscreen = true;
    saved.windowWidth = 720;
    saved.windowHeight = 1280;
    saved.pauseOnFocusLoss = false;
    saved.reducedMotion = true;
    const auto file = PlayerSettings::FileIn(folder.path());
    TempFolder::WriteFile(file, saved.ToJson());
    EXPECT_EQ(PlayerSettings::Load(file), saved);
}

TEST(PlayerSettings, ABrokenFileFallsBackToDefaultsWithOneLine) {
    // One bad value discards the whole file: the row with muted as text also holds a windowWidth,
    // and the result must still equal a default-constructed PlayerSettings.
    const struct {
        const char* name;
        const char* text;
        const char* named;  // what the line must name
    } cases[] = {
        {"not JSON", "{muted: yes", "not a JSON object"},
        {"not an object", "[1, 2]", "not a JSON object"},
        {"mute as text", R"({"muted": "yes", "windowWidth": 800})", "\"muted\""},
        {"width too small", R"({"windowWidth": 3})", "\"windowWidth\""},
        {"height not whole", R"({"windowHeight": 960.5})", "\"windowHeight\""},
        {"pause as number", R"({"pauseOnFocusLoss": 0})", "\"pauseOnFocusLoss\""},
        {"reduced motion as text", R"({"reducedMotion": "on"})", "\"reducedMotion\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TempFolder folder;
        const auto file = PlayerSettings::FileIn(folder.path());
        TempFolder::WriteFile(file, c.text);
        engine::LogCapture log;
        EXPECT_EQ(PlayerSettings::Load(file), PlayerSettings{});
        // This has to stop the test when it fails, because the next checks read the first line.
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].text.find(file.string()), std::string::npos) << log.lines()[0].text;
        EXPECT_NE(log.lines()[0].text.find(c.named), std::string::npos) << log.lines()[0].text;
    }
}

// Whatever stands in place of the file, the game starts with the defaults: it never waits on a
// FIFO and never reads more than a settings file can hold.
TEST(PlayerSettings, AFileThatCannotBeReadMeansDefaultsWithOneLine) {
    auto cases = test::UnreadableFiles("{}");
    // The 100,000 opening brackets are matched by as many closing ones, so the text is well-formed
    // JSON and its depth alone must get it refused.
    cases.push_back({"nested 100,000 deep",
                     [](const std::filesystem::path& file) {
                         TempFolder::WriteFile(
                             file, R"({"muted":)" + std::string(100'000, '[') + std::string(100'000, ']') + "}");
                         // An ordinary file has no FIFO to ask afterwards; the null skips the
                         // opened() check below.
                         return nullptr;
                     },
                     "not a JSON object"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TempFolder folder;
        const auto file = PlayerSettings::FileIn(folder.path());
        const auto fifo = c.make(file);
        engine::LogCapture log;
        EXPECT_EQ(PlayerSettings::Load(file), PlayerSettings{});
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].text.find(file.string()), std::string::npos) << log.lines()[0].text;
        EXPECT_NE(log.lines()[0].text.find(c.named), std::string::npos) << log.lines()[0].text;
        if (fifo) {
            EXPECT_FALSE(fifo->opened());
        }
    }
}

TEST(PlayerSettings, UnknownKeysAndMissingOnesAreFine) {
    const TempFolder folder;
    const auto file = PlayerSettings::FileIn(folder.path());
    // The file sets one known field and one unknown key, so the result may differ from the
    // defaults in muted alone.
    TempFolder::WriteFile(file, R"({"muted": true, "colourScheme": "night"})");
    PlayerSettings expected;
    expected.muted = true;
    EXPECT_EQ(PlayerSettings::Load(file), expected);
}

}  // namespace
}  // namespace Pellworth
