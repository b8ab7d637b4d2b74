// SPDX-License-Identifier: MIT
// The player's pause through the real game binary: the "pause" button stops the game where it is,
// no frame runs and no time passes until a press goes on, and that press reaches nothing else.

#include "support/HeadlessGame.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace Pellworth::test {
namespace {

using engine::JsonDocument;

bool Overlap(const JsonDocument& a, const JsonDocument& b) {
    return a[0].get<float>() < b[0].get<float>() + b[2].get<float>() &&
           b[0].get<float>() < a[0].get<float>() + a[2].get<float>() &&
           a[1].get<float>() < b[1].get<float>() + b[3].get<float>() &&
           b[1].get<float>() < a[1].get<float>() + a[3].get<float>();
}

TEST(Pause, TheButtonPausesInItsFrameAndNoFrameRunsUntilAPressGoesOn) {
    const HeadlessGame game;
    const auto result = game.Run(R"({"steps": [
        {"until": {"state": "START", "max_frames": 5}}, {"wait": 20}, {"click": "pause"}, {"wait": 60},
        {"tap": true}, {"wait": 5}
    ]})");
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    const auto changes = result.WidgetChanges("paused");
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0]["visible"], true);
    EXPECT_EQ(changes[1]["visible"], false);
    const std::int64_t paused = changes[0]["frame"].get<std::int64_t>();
    EXPECT_EQ(changes[1]["frame"].get<std::int64_t>(), paused) << "a frame ran while paused";
    // The 60 frames waited while paused do not run; the tap's two and the 5 after it do.
    EXPECT_EQ(result.End()["frame"].get<std::int64_t>(), paused + 2 + 5);

    // Heard in the frame of the press that pauses, and of the one that goes on.
    std::vector<std::int64_t> heard;
    for (const JsonDocument& pulse : result.Events("haptic")) {
        if (pulse["kind"] == "light_impact") {
            heard.push_back(pulse["frame"].get<std::int64_t>());
        }
    }
    EXPECT_EQ(heard, (std::vector<std::int64_t>{paused, paused}));

    // The button sits on the screen, clear of every other part of the display.
    const std::vector<JsonDocument> layouts = result.Events("layout");
    ASSERT_FALSE(layouts.empty());
    const JsonDocument& layout = layouts.back();
    std::optional<JsonDocument> button;
    for (const JsonDocument& item : layout["items"]) {
        if (item["name"] == "pause" && item["kind"] == "button") {
            button = item["rect"];
        }
    }
    ASSERT_TRUE(button) << "no pause button in the layout";
    const JsonDocument& b = *button;
    EXPECT_GE(b[0].get<float>(), 0.0f);
    EXPECT_LE(b[0].get<float>() + b[2].get<float>(), 1080.0f);
    EXPECT_LE(b[1].get<float>() + b[3].get<float>(), 1920.0f);
    for (const JsonDocument& item : layout["items"]) {
        if (item["name"] != "pause" && item["kind"] != "object" && item["name"] != "GhostHand") {
            EXPECT_FALSE(Overlap(b, item["rect"])) << "pause on " << item["name"];
        }
    }
}

// A stroke from the leader car that goes on from the pause draws no route: the level still waits
// for its first stroke. The same stroke without the pause starts the play.
TEST(Pause, ThePressThatGoesOnDrawsNothing) {
    const struct {
        const char* what;
        const char* pause;
        const char* ending;
    } cases[] = {{"paused", R"({"click": "pause"}, {"wait": 10},)", "START"}, {"not paused", "", "PLAY"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const HeadlessGame game;
        const auto result = game.Run(std::string(R"({"steps": [
            {"until": {"state": "START", "max_frames": 5}}, {"wait": 20}, )") +
                                     c.pause + R"(
            {"stroke": {"from": "leader", "world": [[0, 12], [0, 24]]}}, {"wait": 5}
        ]})");
        ASSERT_EQ(result.exitCode, 0) << result.errors;
        EXPECT_EQ(result.End()["state"], c.ending);
    }
}

}  // namespace
}  // namespace Pellworth::test
