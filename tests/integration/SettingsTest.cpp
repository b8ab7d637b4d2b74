// SPDX-License-Identifier: MIT
// The settings screen through the real game binary: each press changes the game at once, is felt
// in its frame and is kept for the next run; the reset of all progress asks first, and once
// confirmed the game is back at its first level with no coins, also after a restart.

#include "engine/platform/PreferenceStore.hpp"
#include "model/PlayerSettings.hpp"
#include "support/HeadlessGame.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

namespace Pellworth::test {
namespace {

using engine::JsonDocument;

constexpr const char* kOpen = R"({"until": {"state": "START", "max_frames": 5}}, {"click": "settings"}, {"wait": 1})";

std::string Script(const std::string& steps) { return std::string(R"({"steps": [)") + kOpen + ", " + steps + "]}"; }

PlayerSettings Kept(const HeadlessGame& game) {
    return PlayerSettings::Load(PlayerSettings::FileIn(game.dataFolder()));
}

// The light pulses a run felt.
std::size_t Pulses(const HeadlessGame::Result& result) {
    std::size_t pulses = 0;
    for (const JsonDocument& pulse : result.Events("haptic")) {
        pulses += pulse["kind"] == "light_impact" ? 1 : 0;
    }
    return pulses;
}

bool Logged(const HeadlessGame::Result& result, const std::string& text) {
    for (const JsonDocument& line : result.Events("log")) {
        if (line["text"].get<std::string>().find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

TEST(Settings, EachPressIsKeptInTheFileAndReadBackByTheNextRun) {
    const HeadlessGame game;
    const struct {
        const char* button;
        bool (*kept)(const PlayerSettings&);
    } presses[] = {
        {"soundSetting", [](const PlayerSettings& s) { return s.muted; }},
        {"volumeDown", [](const PlayerSettings& s) { return s.volume == 0.9; }},
        {"motionSetting", [](const PlayerSettings& s) { return s.reducedMotion; }},
        {"backgroundPauseSetting", [](const PlayerSettings& s) { return !s.pauseOnFocusLoss; }},
        {"fullscreenSetting", [](const PlayerSettings& s) { return s.fullscreen; }},
    };
    for (const auto& press : presses) {
        SCOPED_TRACE(press.button);
        const auto result = game.Run(Script(std::string(R"({"click": ")") + press.button + R"("}, {"wait": 1})"));
        ASSERT_EQ(result.exitCode, 0) << result.errors;
        EXPECT_TRUE(press.kept(Kept(game)));
        EXPECT_EQ(Pulses(result), 1u) << "the press is felt";
    }
    // All of them at once in the file, and the next run starts with them.
    const PlayerSettings kept = Kept(game);
    EXPECT_TRUE(kept.muted && kept.reducedMotion && kept.fullscreen && !kept.pauseOnFocusLoss);
    EXPECT_EQ(kept.volume, 0.9);
    const auto next = game.Run(Script(R"({"click": "back"}, {"wait": 1})"));
    ASSERT_EQ(next.exitCode, 0) << next.errors;
    EXPECT_TRUE(Logged(next,
                       "Player settings: sound off, volume 90%, reduced motion on, pause in background off, "
                       "full screen on."));

    // Pressed again, each goes back; the volume climbs to full and stops there.
    const auto back = game.Run(Script(
        R"({"click": "soundSetting"}, {"click": "volumeUp"}, {"click": "volumeUp"}, {"click": "motionSetting"},
           {"click": "backgroundPauseSetting"}, {"click": "fullscreenSetting"}, {"click": "back"}, {"wait": 1})"));
    ASSERT_EQ(back.exitCode, 0) << back.errors;
    PlayerSettings expected = kept;
    expected.muted = false;
    expected.volume = 1.0;
    expected.reducedMotion = false;
    expected.pauseOnFocusLoss = true;
    expected.fullscreen = false;
    EXPECT_EQ(Kept(game), expected);
    EXPECT_EQ(Pulses(back), 7u) << "every press, the back button's too";
}

// The texts a label showed, in order, as the trace's layouts saw them.
std::vector<std::string> TextsOf(const HeadlessGame::Result& result, const std::string& label) {
    std::vector<std::string> texts;
    for (const JsonDocument& layout : result.Events("layout")) {
        for (const JsonDocument& item : layout["items"]) {
            if (item.value("name", "") == label && item.contains("text") &&
                (texts.empty() || texts.back() != item["text"].get<std::string>())) {
                texts.push_back(item["text"].get<std::string>());
            }
        }
    }
    return texts;
}

TEST(Settings, TheLanguageRowPicksTheNextLanguageAtOnceAndTheNextRunKeepsIt) {
    HeadlessGame game;
    const auto result = game.Run(Script(R"({"click": "languageSetting"}, {"wait": 2}, {"click": "back"}, {"wait": 2},
        {"click": "settings"}, {"wait": 2})"));
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    EXPECT_EQ(Kept(game).language, "de");
    EXPECT_EQ(Pulses(result), 2u) << "the press is felt, and so is the back button's";
    // The row and the screen's other labels speak German when the screen shows again.
    const std::vector<std::string> row = TextsOf(result, "languageSettingLabel");
    EXPECT_EQ(row, (std::vector<std::string>{"LANGUAGE: ENGLISH", "SPRACHE: DEUTSCH"}));
    const std::vector<std::string> back = TextsOf(result, "backLabel");
    ASSERT_FALSE(back.empty());
    EXPECT_EQ(back.back(), "ZURÜCK");

    // With no language forced, the player's choice beats the system's.
    game.Speak("");
    const auto next = game.Run(Script(R"({"wait": 1})"));
    ASSERT_EQ(next.exitCode, 0) << next.errors;
    EXPECT_TRUE(Logged(next, "Language: de."));
    const std::vector<std::string> sound = TextsOf(next, "soundSettingLabel");
    ASSERT_FALSE(sound.empty());
    EXPECT_EQ(sound.back(), "TON: AN");
}

void Seed(const HeadlessGame& game) {
    const auto store = engine::PreferenceStore::Open(game.dataFolder() / "prefs.sqlite3");
    store->SetString("saved", R"({"level":4,"levelCounter":9,"coins":75})");
    store->SetString("stars", R"({"1":3,"2":2})");
}

TEST(Settings, TheResetAsksFirstAndKeepingChangesNothing) {
    const HeadlessGame game;
    Seed(game);
    const auto result = game.Run(Script(R"({"click": "resetProgress"}, {"wait": 1}, {"click": "resetCancel"},
        {"wait": 1}, {"click": "back"}, {"wait": 2})"));
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    EXPECT_EQ(result.End()["levelIndex"], 4);
    EXPECT_EQ(result.End()["coins"], 75);
    EXPECT_EQ(engine::PreferenceStore::Open(game.dataFolder() / "prefs.sqlite3")->GetString("stars"),
              R"({"1":3,"2":2})");
    EXPECT_EQ(Pulses(result), 3u);
}

TEST(Settings, AConfirmedResetStartsTheGameAfreshAndKeepsTheSettings) {
    const HeadlessGame game;
    Seed(game);
    const auto result = game.Run(Script(R"({"click": "motionSetting"}, {"click": "resetProgress"}, {"wait": 1},
        {"click": "resetConfirm"}, {"wait": 5})"));
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    EXPECT_EQ(result.End()["levelIndex"], 0);
    EXPECT_EQ(result.End()["coins"], 0);
    EXPECT_EQ(result.End()["state"], "START");
    const auto loaded = result.Events("level_loaded");
    ASSERT_FALSE(loaded.empty());
    EXPECT_EQ(loaded.back()["index"], 0) << "the first level is built again at once";
    EXPECT_TRUE(Kept(game).reducedMotion) << "the settings stay";
    {
        const auto store = engine::PreferenceStore::Open(game.dataFolder() / "prefs.sqlite3");
        EXPECT_EQ(store->GetString("saved"), R"({"level":0,"levelCounter":0,"coins":0})");
        EXPECT_FALSE(store->HasKey("stars"));
    }

    // The next run starts from the fresh progress, as a first run does.
    const auto restart = game.Run(R"({"steps": [{"until": {"state": "START", "max_frames": 5}}, {"wait": 2}]})");
    ASSERT_EQ(restart.exitCode, 0) << restart.errors;
    EXPECT_EQ(restart.End()["levelIndex"], 0);
    EXPECT_EQ(restart.End()["coins"], 0);
    EXPECT_TRUE(Logged(restart, "reduced motion on"));
}

}  // namespace
}  // namespace Pellworth::test
