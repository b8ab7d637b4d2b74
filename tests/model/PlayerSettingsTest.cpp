// SPDX-License-Identifier: MIT
#include "model/PlayerSettings.hpp"

#include "../engine/platform/TempFolder.hpp"
#include "engine/core/Json.hpp"
#include "engine/core/LogCapture.hpp"
#include "support/UnreadableFile.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace Pellworth {
namespace {

using engine::test::TempFolder;

// Covers loading the player's settings from a file and writing them as text. Load never fails
// towards its caller in these cases: a missing file gives the defaults silently, and a file that
// is unreadable or holds a bad value gives the defaults with a single log line naming the file and
// the trouble. The tests write the file themselves, often from hand-made text, then start the log
// capture and call Load. The volume's stepping and its percentage are checked apart from any file.
TEST(PlayerSettings, MissingFileMeansDefaultsWithoutComplaint) {
    const TempFolder folder;
    engine::LogCapture log;
    EXPECT_EQ(PlayerSettings::Load(PlayerSettings::FileIn(folder.path())), PlayerSettings{});
    EXPECT_TRUE(log.lines().empty());
}

TEST(PlayerSettings, SavedSettingsComeBack) {
    const TempFolder folder;
    PlayerSettings saved;
    saved.muted = true;
    saved.fullscreen = true;
    saved.windowWidth = 720;
    saved.windowHeight = 1280;
    saved.pauseOnFocusLoss = false;
    saved.reducedMotion = true;
    // 0.3 has no exact binary form, so the equality below also demands that the text carry enough
    // digits to give back the same double.
    saved.volume = 0.3;
    saved.language = "pt-BR";
    const auto file = PlayerSettings::FileIn(folder.path());
    TempFolder::WriteFile(file, saved.ToJson());
    EXPECT_EQ(PlayerSettings::Load(file), saved);
}

// A window the player never sized is not written down as a size, so that every start fits it to
// the screen again; a size once kept (by an older game too) comes back as kept.
TEST(PlayerSettings, TheWindowsSizeIsKeptOnlyOnceThePlayerSizedIt) {
    const TempFolder folder;
    const auto file = PlayerSettings::FileIn(folder.path());
    PlayerSettings changed;
    changed.volume = 0.4;
    TempFolder::WriteFile(file, changed.ToJson());
    // Both size keys contain "window", so one search rules out the two of them.
    EXPECT_EQ(changed.ToJson().find("window"), std::string::npos) << changed.ToJson();
    EXPECT_FALSE(PlayerSettings::Load(file).HasWindowSize());

    // Written by hand because ToJson leaves the size out until there is one to keep.
    TempFolder::WriteFile(file, R"({"windowWidth": 540, "windowHeight": 960})");
    const PlayerSettings older = PlayerSettings::Load(file);
    EXPECT_TRUE(older.HasWindowSize());
    EXPECT_EQ(std::pair(older.windowWidth, older.windowHeight), std::pair(540, 960));
}

// One bad value discards the whole file, not just its own member: "mute as text" also holds a
// valid windowWidth of 800, and the result must still equal the defaults.
TEST(PlayerSettings, ABrokenFileFallsBackToDefaultsWithOneLine) {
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
        {"volume as text", R"({"volume": "loud"})", "\"volume\""},
        {"volume below silent", R"({"volume": -0.1})", "\"volume\""},
        {"volume above full", R"({"volume": 1.5})", "\"volume\""},
        {"volume as a flag", R"({"volume": true})", "\"volume\""},
        {"volume empty", R"({"volume": null})", "\"volume\""},
        {"language as number", R"({"language": 7})", "\"language\""},
        {"language too long", R"({"language": "a language name far too long"})", "\"language\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TempFolder folder;
        const auto file = PlayerSettings::FileIn(folder.path());
        TempFolder::WriteFile(file, c.text);
        // Started after the file is written, so that only what Load says is counted.
        engine::LogCapture log;
        EXPECT_EQ(PlayerSettings::Load(file), PlayerSettings{});
        // An ASSERT, since the next lines index the first entry and would read past the end of an
        // empty list.
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].text.find(file.string()), std::string::npos) << log.lines()[0].text;
        EXPECT_NE(log.lines()[0].text.find(c.named), std::string::npos) << log.lines()[0].text;
    }
}

// Whatever stands in place of the file, the game starts with the defaults: it never waits on a
// FIFO and never reads more than a settings file can hold.
TEST(PlayerSettings, AFileThatCannotBeReadMeansDefaultsWithOneLine) {
    auto cases = test::UnreadableFiles("{}");
    cases.push_back({"nested 100,000 deep",
                     [](const std::filesystem::path& file) {
                         // Balanced brackets again, under a key the settings do know: the line
                         // must still call the file no JSON object rather than blame "muted".
                         TempFolder::WriteFile(
                             file, R"({"muted":)" + std::string(100'000, '[') + std::string(100'000, ']') + "}");
                         // No FIFO stands behind this case, so the check on it at the end of the
                         // loop is skipped.
                         return nullptr;
                     },
                     "not a JSON object"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TempFolder folder;
        const auto file = PlayerSettings::FileIn(folder.path());
        // Held in a variable so that whatever the case set up lives until Load has returned and
        // can be asked afterwards.
        const auto fifo = c.make(file);
        engine::LogCapture log;
        EXPECT_EQ(PlayerSettings::Load(file), PlayerSettings{});
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].text.find(file.string()), std::string::npos) << log.lines()[0].text;
        EXPECT_NE(log.lines()[0].text.find(c.named), std::string::npos) << log.lines()[0].text;
        if (fifo) {
            // Load has to turn a FIFO down without opening it, since opening one for reading can
            // block until a writer comes.
            EXPECT_FALSE(fifo->opened());
        }
    }
}

TEST(PlayerSettings, AnyVolumeFromSilentToFullIsRead) {
    const struct {
        const char* text;
        double volume;
    } cases[] = {{"0", 0.0}, {"0.5", 0.5}, {"1", 1.0}, {"1.0", 1.0}, {"0.25", 0.25}, {"1e-1", 0.1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const TempFolder folder;
        const auto file = PlayerSettings::FileIn(folder.path());
        // The number is spliced in as text to keep its spelling: 1, 1.0 and 1e-1 would look alike
        // or change if a double were printed here.
        TempFolder::WriteFile(file, std::string(R"({"volume": )") + c.text + "}");
        engine::LogCapture log;
        // Compared exactly, so 1e-1 must give the very double that the literal 0.1 does.
        EXPECT_EQ(PlayerSettings::Load(file).volume, c.volume);
        EXPECT_TRUE(log.lines().empty());
    }
    EXPECT_EQ(PlayerSettings{}.volume, 1.0) << "full by default";
}

// The screen's buttons move the volume by tenths and stop at silent and at full; a volume set by
// hand between two tenths moves from the nearest one.
TEST(PlayerSettings, TheVolumeStepsByTenthsFromSilentToFull) {
    // From 0.25 one step up gives 0.4: the volume first goes to the nearest tenth, with the half
    // rounded up to 0.3, and then moves by one. Steps past either end stop there, so 1.0 stays 1.0
    // and 0.0 stays 0.0.
    const struct {
        double from;
        int steps;
        double to;
        int percent;
    } cases[] = {{1.0, -1, 0.9, 90}, {1.0, 1, 1.0, 100}, {0.1, -1, 0.0, 0},  {0.0, -1, 0.0, 0},
                 {0.0, 1, 0.1, 10},  {0.3, -1, 0.2, 20}, {0.25, 1, 0.4, 40}, {0.7, 3, 1.0, 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from << " by " << c.steps);
        const double to = PlayerSettings::SteppedVolume(c.from, c.steps);
        // Exact equality matters here: plain subtraction of 0.1 from 0.3 gives
        // 0.19999999999999998, not 0.2, and would fail.
        EXPECT_EQ(to, c.to) << "written as the tenth itself";
        EXPECT_EQ(PlayerSettings::VolumePercent(to), c.percent);
    }
}

TEST(PlayerSettings, UnknownKeysAndMissingOnesAreFine) {
    const TempFolder folder;
    const auto file = PlayerSettings::FileIn(folder.path());
    TempFolder::WriteFile(file, R"({"muted": true, "colourScheme": "night"})");
    // Built from the defaults, so the comparison also proves that the keys missing from the file
    // kept theirs.
    PlayerSettings expected;
    expected.muted = true;
    EXPECT_EQ(PlayerSettings::Load(file), expected);
}

}  // namespace
}  // namespace Pellworth
