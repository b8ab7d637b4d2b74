// SPDX-License-Identifier: MIT
// Whole levels played through the real game binary: a drawn route, the convoy driving it, and the
// outcome as the trace tells it.

#include "support/ContentCopy.hpp"
#include "support/HeadlessGame.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Pellworth::test {
namespace {

using engine::JsonDocument;

// A straight track along z: the home at z = 0 and the finish at z = 40, both on x = 0.
struct TrackLevel {
    int startCarCount = 1;
    int needCarCount = 1;
    float finishZ = 40.0f;
    float finishX = 0.0f;
    JsonDocument gates = JsonDocument::array();
    JsonDocument obstacles = JsonDocument::array();
    JsonDocument coins = JsonDocument::array();

    // `across` turns the gate a quarter, for a road that runs along x through it.
    TrackLevel& Gate(const char* type, int value, float z, float x = 0.0f, bool across = false) {
        const JsonDocument rotation = across ? JsonDocument{0, 0.70710678, 0, 0.70710678} : JsonDocument{0, 0, 0, 1};
        gates.push_back({{"position", {x, 0, z}}, {"rotation", rotation}, {"type", type}, {"value", value}});
        return *this;
    }
    TrackLevel& Obstacle(float x, float z) {
        obstacles.push_back({{"position", {x, 0, z}}, {"rotation", {0, 0, 0, 1}}, {"type", "barierBeton"}});
        return *this;
    }
    TrackLevel& Coin(float z) {
        coins.push_back({{"position", {0, 0, z}}});
        return *this;
    }

    // Written over the first level of a private copy of the shipped content.
    void WriteTo(const ContentCopy& content) const {
        content.Edit("levels/level01.json", [this](JsonDocument& level) {
            level["startCarCount"] = startCarCount;
            level["needCarCount"] = needCarCount;
            level["homePosition"] = {0, 0, 0};
            level["finishPosition"] = {finishX, 0, finishZ};
            level["countChangers"] = gates;
            level["obstacles"] = obstacles;
            level["coinObjects"] = coins;
        });
    }
};

// Start, tap, draw from the leader straight down the track to z = toZ, then run until the state.
std::string DriveScript(float toZ, const char* untilState, int maxFrames = 1500) {
    return R"({"steps": [
        {"until": {"state": "START", "max_frames": 5}},
        {"tap": true},
        {"stroke": {"from": "leader", "world": [[0, 3], [0, )" +
           std::to_string(toZ) + R"(]], "step": 0.5}},
        {"until": {"state": ")" +
           untilState + R"(", "max_frames": )" + std::to_string(maxFrames) + "}}]}";
}

// The events of the trace up to (not including) the first state change to `state`.
std::vector<JsonDocument> Before(const HeadlessGame::Result& result, const char* state) {
    std::vector<JsonDocument> before;
    for (const auto& event : result.trace) {
        if (event["event"] == "state" && event["value"] == state) {
            break;
        }
        before.push_back(event);
    }
    return before;
}

int Count(const std::vector<JsonDocument>& events, const char* name, const char* key = nullptr,
          const char* value = nullptr) {
    int count = 0;
    for (const auto& event : events) {
        if (event["event"] == name && (!key || event[key] == value)) {
            ++count;
        }
    }
    return count;
}

TEST(LevelPlay, AConvoyThatMatchesTheDemandIsAdmittedWholeBeforeTheWin) {
    const ContentCopy content;
    TrackLevel level;
    level.startCarCount = 1;
    level.needCarCount = 4;
    level.Gate("plus", 3, 15).WriteTo(content);

    const HeadlessGame game;
    const auto result = game.Run(DriveScript(45, "FINISH"), content.path());

    ASSERT_EQ(result.exitCode, 0) << result.errors;
    EXPECT_EQ(result.End()["carsCount"], 4);
    EXPECT_EQ(result.Events("cars_count").back()["value"], 4);
    EXPECT_EQ(result.Events("convoy").back()["cars"], 4);
    // The win comes as the last of the four cars is admitted: its success pulse follows in the
    // same frame, and no car is admitted after it.
    const auto before = Before(result, "FINISH");
    EXPECT_EQ(Count(before, "haptic", "kind", "success"), 3);
    const auto successes = result.Events("haptic");
    int admitted = 0;
    for (const auto& pulse : successes) {
        if (pulse["kind"] == "success") {
            ++admitted;
            EXPECT_LE(pulse["frame"].get<int>(), result.Events("state").back()["frame"].get<int>());
        }
    }
    EXPECT_EQ(admitted, 4);
}

TEST(LevelPlay, ArrivingWithTheWrongCountLosesAtTheFirstContact) {
    const struct {
        const char* what;
        int start;
        int need;
    } cases[] = {{"one car too many", 4, 3}, {"one car too few", 2, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ContentCopy content;
        TrackLevel level;
        level.startCarCount = c.start;
        level.needCarCount = c.need;
        level.WriteTo(content);

        const HeadlessGame game;
        const auto result = game.Run(DriveScript(45, "GAMEOVER"), content.path());

        ASSERT_EQ(result.exitCode, 0) << result.errors;
        EXPECT_EQ(Count(result.trace, "haptic", "kind", "success"), 0);
        EXPECT_EQ(Count(result.trace, "state", "value", "FINISH"), 0);
        EXPECT_EQ(result.End()["state"], "GAMEOVER");
    }
}

TEST(LevelPlay, TheLeaderHittingAnObstacleLoses) {
    const ContentCopy content;
    TrackLevel level;
    level.Obstacle(0, 20).WriteTo(content);

    const HeadlessGame game;
    const auto result = game.Run(DriveScript(45, "GAMEOVER"), content.path());

    ASSERT_EQ(result.exitCode, 0) << result.errors;
    EXPECT_EQ(result.End()["state"], "GAMEOVER");
    EXPECT_EQ(Count(result.trace, "haptic", "kind", "success"), 0);
}

TEST(LevelPlay, GatesChangeTheCountAndTheConvoyButNeverRemoveTheLeader) {
    const struct {
        const char* type;
        int value;
        int start;
        int count;   // after the gate
        int convoy;  // cars in the convoy after the gate
    } cases[] = {
        {"multiply", 2, 3, 6, 6}, {"minus", 2, 5, 3, 3},  {"devide", 4, 6, 1, 1},
        {"devide", 0, 3, 0, 1},   {"minus", 5, 2, -3, 1}, {"multiply", 0, 2, 0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " cars through " << c.type << " " << c.value);
        const ContentCopy content;
        TrackLevel level;
        level.startCarCount = c.start;
        level.needCarCount = 1;
        level.finishZ = 55;
        level.Gate(c.type, c.value, 12).WriteTo(content);

        const HeadlessGame game;
        // Drawn to just past the gate: the level stays in play while the gate does its work.
        const auto result = game.Run(R"({"steps": [
            {"until": {"state": "START", "max_frames": 5}}, {"tap": true},
            {"stroke": {"from": "leader", "world": [[0, 3], [0, 22]]}}, {"wait": 600}]})",
                                     content.path());

        ASSERT_EQ(result.exitCode, 0) << result.errors;
        EXPECT_EQ(result.End()["carsCount"], c.count);
        ASSERT_FALSE(result.Events("convoy").empty());
        EXPECT_EQ(result.Events("convoy").back()["cars"], c.convoy);
    }
}

TEST(LevelPlay, EachCoinAddsTenOnceAndIsSavedAtOnce) {
    const ContentCopy content;
    TrackLevel level;
    level.startCarCount = 3;
    level.needCarCount = 3;
    level.Coin(20).WriteTo(content);

    const HeadlessGame game;
    const auto result = game.Run(DriveScript(45, "FINISH"), content.path());

    ASSERT_EQ(result.exitCode, 0) << result.errors;
    const auto coins = result.Events("coins");
    ASSERT_EQ(coins.size(), 1u) << "three cars over one coin";
    EXPECT_EQ(coins[0]["value"], 10);
    // The write follows in the same frame.
    bool savedWithTheCoins = false;
    for (const auto& saved : result.Events("saved")) {
        if (saved["frame"] == coins[0]["frame"] &&
            saved["text"].get<std::string>().find(R"("coins":10)") != std::string::npos) {
            savedWithTheCoins = true;
        }
    }
    EXPECT_TRUE(savedWithTheCoins);
    EXPECT_EQ(game.SavedProgress().find(R"("coins":10)") != std::string::npos, true);
}

// A finger at 3 world units a frame (about 3,300 px/s in the 540-px window) has left the leader by
// the frame after the press; the route starts on the car all the same.
TEST(LevelPlay, AFastStrokeFromTheLeaderDrawsTheWholeRoute) {
    const ContentCopy content;
    TrackLevel level;
    level.startCarCount = 3;
    level.needCarCount = 3;
    level.WriteTo(content);

    const HeadlessGame game;
    const auto result = game.Run(R"({"steps": [
        {"until": {"state": "START", "max_frames": 5}}, {"tap": true},
        {"stroke": {"from": "leader", "world": [[0, 3], [0, 45]], "step": 3}},
        {"until": {"state": "FINISH", "max_frames": 1500}}]})",
                                 content.path());

    ASSERT_EQ(result.exitCode, 0) << result.errors;
    EXPECT_EQ(result.End()["state"], "FINISH");
    EXPECT_GE(Count(result.trace, "haptic", "kind", "light_impact"), 14) << "a node about every 3 units";
}

TEST(LevelPlay, GatesAndCoinsEachSoundAPulseOfTheirOwn) {
    const ContentCopy content;
    TrackLevel level;
    level.startCarCount = 5;
    level.needCarCount = 6;
    level.Gate("minus", 2, 12).Coin(20).Gate("plus", 3, 28).WriteTo(content);

    const HeadlessGame game;
    const auto result = game.Run(DriveScript(45, "FINISH"), content.path());

    ASSERT_EQ(result.exitCode, 0) << result.errors;
    EXPECT_EQ(Count(result.trace, "haptic", "kind", "warning"), 1) << "the minus gate";
    EXPECT_EQ(Count(result.trace, "haptic", "kind", "soft_impact"), 1) << "the coin";
    EXPECT_EQ(Count(result.trace, "haptic", "kind", "medium_impact"), 1) << "the plus gate";
    EXPECT_EQ(Count(result.trace, "haptic", "kind", "heavy_impact"), 0);
}

// The counts the trace shows, in order.
std::vector<int> Counts(const HeadlessGame::Result& result) {
    std::vector<int> counts;
    for (const auto& event : result.Events("cars_count")) {
        counts.push_back(event["value"].get<int>());
    }
    return counts;
}

TEST(LevelPlay, CarsAGateAddsAfterABendJoinOnTheRouteAndNeverSpendAGateOffIt) {
    const ContentCopy content;
    TrackLevel level;
    level.startCarCount = 1;
    level.needCarCount = 6;
    level.finishX = 10;
    level.finishZ = 45;
    // The route turns right at z = 20 into the +5 gate. The -3 gate stands on the line straight
    // back from there, across the corner, where the route never goes.
    level.Gate("plus", 5, 20, 6, true).Gate("minus", 3, 20, -8).WriteTo(content);

    const HeadlessGame game;
    const auto result = game.Run(R"({"steps": [
        {"until": {"state": "START", "max_frames": 5}}, {"tap": true},
        {"stroke": {"from": "leader", "world": [[0, 3], [0, 20], [10, 20], [10, 50]], "step": 0.5}},
        {"until": {"state": "FINISH", "max_frames": 1500}}]})",
                                 content.path());

    ASSERT_EQ(result.exitCode, 0) << result.errors << "ended " << result.End().dump();
    EXPECT_EQ(result.End()["state"], "FINISH");
    EXPECT_EQ(Counts(result), (std::vector<int>{1, 6}));
    EXPECT_EQ(result.Events("convoy").back()["cars"], 6);
}

// The three-gate level as it is shipped now, kept here since the shipped one may change: the cars
// the x2 and +5 gates add must not reach the +2 gate far from the route.
constexpr const char* kThreeGateLevel = R"({
    "idea": "three gates, one order", "startCarCount": 3, "needCarCount": 11, "sceneNum": 3,
    "homePosition": [0, 0, -5], "finishPosition": [0, 0, 55],
    "countChangers": [
        {"position": [-6, 0, 15], "rotation": [0, 0.0, 0, 1.0], "type": "multiply", "value": 3},
        {"position": [6, 0, 15], "rotation": [0, 0.0, 0, 1.0], "type": "plus", "value": 2},
        {"position": [0, 0, 30], "rotation": [0, 0.0, 0, 1.0], "type": "minus", "value": 1},
        {"position": [-6, 0, 45], "rotation": [0, 0.0, 0, 1.0], "type": "multiply", "value": 2},
        {"position": [6, 0, 45], "rotation": [0, 0.0, 0, 1.0], "type": "plus", "value": 5}],
    "obstacles": [], "coinObjects": [{"position": [0, 0, 52]}],
    "hintRoute": [[-6, 13], [-6, 17], [6, 17], [6, 13], [4.5, 39.5], [1.5, 42.5], [1, 43], [0, 55], [-0.42, 59.98]]
})";

TEST(LevelPlay, TheThreeGateLevelIsWonByDoublingThenAddingFive) {
    const ContentCopy content;
    content.Write("levels/level01.json", kThreeGateLevel);

    const HeadlessGame game;
    // Up the left past the x3 gate, straight up through the x2 gate, across and down through the
    // +5 gate, then to the finish and beyond.
    const auto result = game.Run(R"({"steps": [
        {"until": {"state": "START", "max_frames": 5}}, {"tap": true},
        {"stroke": {"from": "leader", "world": [[-11, 10], [-11, 38], [-6, 43], [-6, 47], [6, 47], [6, 43],
                                                [0, 55], [-2.1, 59.7]]}},
        {"until": {"state": "FINISH", "max_frames": 3000}}]})",
                                 content.path());

    ASSERT_EQ(result.exitCode, 0) << result.errors << "ended " << result.End().dump();
    EXPECT_EQ(result.End()["state"], "FINISH");
    EXPECT_EQ(Counts(result), (std::vector<int>{3, 6, 11}));
}

// Each node the ground accepts gives a light pulse, so the trace counts the nodes of a stroke.
int NodesDrawn(const ContentCopy& content, const std::string& route) {
    const HeadlessGame game;
    const auto result = game.Run(R"({"steps": [
        {"until": {"state": "START", "max_frames": 5}}, {"tap": true},
        {"stroke": {"from": "leader", "world": )" +
                                     route + R"(, "step": 100}}, {"wait": 2}]})",
                                 content.path());
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    return Count(result.trace, "haptic", "kind", "light_impact");
}

TEST(LevelPlay, ASegmentOffTheGroundOrHiddenBehindAnObstacleAddsNoNode) {
    const ContentCopy content;
    TrackLevel level;
    level.Obstacle(0, 20).WriteTo(content);
    const std::string approach = "[[0, 2], [0, 4], [0, 6], [0, 8], [0, 10], [0, 12], [0, 14], [0, 16]";

    const int before = NodesDrawn(content, approach + "]");
    ASSERT_GT(before, 3);
    EXPECT_EQ(NodesDrawn(content, approach + ", [0, 22]]"), before) << "behind the obstacle, seen from the camera";
    EXPECT_EQ(NodesDrawn(content, approach + ", [25, 16]]"), before) << "off the side of the ground";
    EXPECT_EQ(NodesDrawn(content, approach + ", [0, 18]]"), before + 1) << "in front of it, in plain view";

    // The same jump on an open track does add nodes: it is the obstacle that hides it.
    const ContentCopy open;
    TrackLevel().WriteTo(open);
    EXPECT_GT(NodesDrawn(open, approach + ", [0, 22]]"), NodesDrawn(open, approach + "]"));
}

}  // namespace
}  // namespace Pellworth::test
