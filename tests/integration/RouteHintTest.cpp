// SPDX-License-Identifier: MIT
// The route hint through the real game binary: the ghost of the hint route on the first levels
// until the player's stroke begins, and "SHOW ME" on a level lost three times in a row.

#include "support/ContentCopy.hpp"
#include "support/HeadlessGame.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace Pellworth::test {
namespace {

using engine::JsonDocument;

// A straight track along z with its own hint route, written over one level of a content copy:
// three cars where the finish wants five, so driving to the finish loses.
void WriteLosingTrack(const ContentCopy& content, const std::string& file) {
    content.Edit(file, [](JsonDocument& level) {
        level["startCarCount"] = 3;
        level["needCarCount"] = 5;
        level["homePosition"] = {0, 0, 0};
        level["finishPosition"] = {0, 0, 40};
        level["countChangers"] = JsonDocument::array();
        level["obstacles"] = JsonDocument::array();
        level["coinObjects"] = JsonDocument::array();
        level["hintRoute"] = {{0, 3}, {2, 20}, {0, 45}};
    });
}

// Every level of the copy gets a hint route from its home to its finish, whatever it looks like.
void GiveEveryLevelAHint(const ContentCopy& content) {
    JsonDocument catalogue;
    content.Edit("catalogue.json", [&catalogue](JsonDocument& json) { catalogue = json; });
    for (const JsonDocument& file : catalogue.at("levels")) {
        content.Edit(file.get<std::string>(), [](JsonDocument& level) {
            const JsonDocument& home = level.at("homePosition");
            const JsonDocument& finish = level.at("finishPosition");
            level["hintRoute"] = {{home.at(0), home.at(2).get<float>() + 3.0f}, {finish.at(0), finish.at(2)}};
        });
    }
}

std::vector<JsonDocument> Ghosts(const HeadlessGame::Result& result) { return result.Events("ghost"); }

std::optional<std::int64_t> FirstFrame(const HeadlessGame::Result& result, const char* name, const char* key,
                                       const char* value) {
    for (const JsonDocument& event : result.trace) {
        if (event["event"] == name && event[key] == value) {
            return event["frame"].get<std::int64_t>();
        }
    }
    return std::nullopt;
}

// One losing attempt from START: a tap, a stroke to the finish, the loss, and the tap that shows the
// level again.
std::string LosingAttempt() {
    return R"({"until": {"state": "START", "max_frames": 5}}, {"tap": true},
        {"stroke": {"from": "leader", "world": [[0, 3], [0, 45]], "step": 0.8}},
        {"until": {"state": "GAMEOVER", "max_frames": 1500}}, {"wait": 5}, {"tap": true}, {"wait": 5})";
}

TEST(RouteHint, TheGhostPlaysOnTheFirstLevelFromEachStartUntilTheFirstStrokeBegins) {
    const ContentCopy content;
    WriteLosingTrack(content, "levels/level01.json");
    const HeadlessGame game;
    // A tap that is no stroke starts play but leaves the ghost; the stroke's first point ends it.
    const auto result = game.Run(R"({"steps": [
        {"until": {"state": "START", "max_frames": 5}}, {"wait": 30}, {"tap": true}, {"wait": 30},
        {"stroke": {"from": "leader", "world": [[0, 3], [0, 12]], "step": 0.8}}, {"wait": 30},
        {"click": "restart"}, {"wait": 5}
    ]})",
                                 content.path());
    ASSERT_EQ(result.exitCode, 0) << result.errors;

    const auto ghosts = Ghosts(result);
    ASSERT_EQ(ghosts.size(), 3u);
    EXPECT_EQ(ghosts[2]["visible"], true) << "every new attempt of the level shows it again";
    EXPECT_EQ(ghosts[0]["visible"], true);
    EXPECT_EQ(ghosts[0]["levelIndex"], 0);
    EXPECT_EQ(ghosts[1]["visible"], false);
    const auto start = FirstFrame(result, "state", "value", "START");
    const auto play = FirstFrame(result, "state", "value", "PLAY");
    const auto firstPoint = FirstFrame(result, "haptic", "kind", "light_impact");
    ASSERT_TRUE(start && play && firstPoint);
    EXPECT_LE(ghosts[0]["frame"].get<std::int64_t>(), *start + 1) << "the ghost shows with the level";
    EXPECT_GT(ghosts[1]["frame"].get<std::int64_t>(), *play) << "a plain tap does not end it";
    EXPECT_EQ(ghosts[1]["frame"].get<std::int64_t>(), *firstPoint) << "the first route point ends it";
}

TEST(RouteHint, OnlyThePlayersFirstThreeLevelsPlayTheGhostByThemselves) {
    const ContentCopy content;
    GiveEveryLevelAHint(content);
    const struct {
        int savedLevel;
        bool ghost;
    } cases[] = {{0, true}, {1, true}, {2, true}, {3, false}, {100, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "saved level " << c.savedLevel);
        const HeadlessGame game;
        game.SaveProgress(R"({"level":)" + std::to_string(c.savedLevel) + R"(,"levelCounter":5,"coins":0})");
        const auto result =
            game.Run(R"({"steps": [{"until": {"state": "START", "max_frames": 5}}, {"wait": 20}]})", content.path());
        ASSERT_EQ(result.exitCode, 0) << result.errors;
        const auto ghosts = Ghosts(result);
        EXPECT_EQ(!ghosts.empty() && ghosts.front()["visible"] == true, c.ghost);
    }
}

TEST(RouteHint, ShowMeComesAfterTheThirdLossInARowAndPlaysTheGhostOnceWithoutDrawing) {
    const ContentCopy content;
    // The fourth level: past the first three, so no ghost plays unasked.
    WriteLosingTrack(content, "levels/level04.json");
    const HeadlessGame game;
    game.SaveProgress(R"({"level":3,"levelCounter":5,"coins":0})");
    const auto result =
        game.Run(R"({"steps": [)" + LosingAttempt() + "," + LosingAttempt() + "," + LosingAttempt() + R"(,
        {"until": {"state": "START", "max_frames": 5}}, {"wait": 10}, {"click": "showMe"}, {"wait": 300},
        {"tap": true}, {"stroke": {"from": "leader", "world": [[0, 3], [0, 12]], "step": 0.8}}, {"wait": 5}
    ]})",
                 content.path());
    ASSERT_EQ(result.exitCode, 0) << result.errors;

    std::vector<std::int64_t> losses;
    for (const JsonDocument& state : result.Events("state")) {
        if (state["value"] == "GAMEOVER") {
            losses.push_back(state["frame"].get<std::int64_t>());
        }
    }
    ASSERT_EQ(losses.size(), 3u);
    // Shown once the level is shown after the third loss, and taken away by the stroke.
    const auto changes = result.WidgetChanges("showMe");
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0]["visible"], true);
    EXPECT_GT(changes[0]["frame"].get<std::int64_t>(), losses[2]);
    EXPECT_EQ(changes[1]["visible"], false);

    // The press plays the ghost once, is heard in its frame and starts no play.
    const auto ghosts = Ghosts(result);
    ASSERT_EQ(ghosts.size(), 2u);
    EXPECT_EQ(ghosts[0]["visible"], true);
    EXPECT_EQ(ghosts[1]["visible"], false);
    const std::int64_t pressed = ghosts[0]["frame"].get<std::int64_t>();
    EXPECT_LT(ghosts[1]["frame"].get<std::int64_t>(), changes[1]["frame"].get<std::int64_t>())
        << "one run ends by itself, before the stroke";
    std::optional<std::int64_t> heard;
    for (const JsonDocument& pulse : result.Events("haptic")) {
        if (!heard && pulse["kind"] == "light_impact" && pulse["frame"].get<std::int64_t>() >= pressed - 1) {
            heard = pulse["frame"].get<std::int64_t>();
        }
    }
    EXPECT_EQ(heard, std::optional<std::int64_t>(pressed));
    for (const JsonDocument& state : result.Events("state")) {
        const std::int64_t frame = state["frame"].get<std::int64_t>();
        EXPECT_FALSE(frame >= pressed && frame < ghosts[1]["frame"].get<std::int64_t>())
            << "the press changed the state to " << state["value"];
    }
    // Nothing was drawn for the player: the route points come with the player's own stroke.
    int pointsBeforeStroke = 0;
    for (const JsonDocument& pulse : result.Events("haptic")) {
        const std::int64_t frame = pulse["frame"].get<std::int64_t>();
        if (pulse["kind"] == "light_impact" && frame > pressed && frame < changes[1]["frame"].get<std::int64_t>()) {
            ++pointsBeforeStroke;
        }
    }
    EXPECT_EQ(pointsBeforeStroke, 0);

    // The button is in the screen's layout, clear of the display and of every label.
    bool seen = false;
    for (const JsonDocument& layout : result.Events("layout")) {
        const std::int64_t frame = layout["frame"].get<std::int64_t>();
        if (frame < changes[0]["frame"].get<std::int64_t>() || frame >= changes[1]["frame"].get<std::int64_t>()) {
            continue;
        }
        std::optional<JsonDocument> button;
        for (const JsonDocument& item : layout["items"]) {
            if (item["name"] == "showMe") {
                button = item;
            }
        }
        if (!button) {
            continue;
        }
        seen = true;
        const auto& b = (*button)["rect"];
        for (const JsonDocument& item : layout["items"]) {
            if (item["name"] == "showMe" || item["name"] == "showMeLabel" || item["kind"] == "object") {
                continue;
            }
            const auto& r = item["rect"];
            const bool overlap = b[0].get<float>() < r[0].get<float>() + r[2].get<float>() &&
                                 r[0].get<float>() < b[0].get<float>() + b[2].get<float>() &&
                                 b[1].get<float>() < r[1].get<float>() + r[3].get<float>() &&
                                 r[1].get<float>() < b[1].get<float>() + b[3].get<float>();
            EXPECT_FALSE(overlap) << "showMe on " << item["name"];
        }
    }
    EXPECT_TRUE(seen) << "no layout showed the button";
}

}  // namespace
}  // namespace Pellworth::test
