// SPDX-License-Identifier: MIT
// A barrier that goes to and fro across the road, played through the real game binary: the
// moment the finger lifts decides whether the leader slips past it.

#include "support/ContentCopy.hpp"
#include "support/HeadlessGame.hpp"

#include <gtest/gtest.h>

#include <string>

namespace Pellworth::test {
namespace {

using engine::JsonDocument;

// One car from the home at z = 0 to the finish at z = 40; a barrier at z = 20 swings every six
// seconds from beside the road (x = 8) into the leader's way (x = 0) and back.
constexpr int kPeriodFrames = 360;

void WriteLevel(const ContentCopy& content) {
    content.Edit("levels/level01.json", [](JsonDocument& level) {
        level["startCarCount"] = 1;
        level["needCarCount"] = 1;
        level["homePosition"] = {0, 0, 0};
        level["finishPosition"] = {0, 0, 40};
        level["countChangers"] = JsonDocument::array();
        level["coinObjects"] = JsonDocument::array();
        level.erase("hintRoute");
        level["obstacles"] = JsonDocument::array({{{"position", {8, 0, 20}},
                                                   {"rotation", {0, 0, 0, 1}},
                                                   {"type", "barierBeton"},
                                                   {"move", {{"to", {0, 0, 20}}, {"period", kPeriodFrames / 60}}}}});
    });
}

// The finger goes down on the leader, draws straight up the road to toZ one unit a frame, holds
// still for `hold` frames and lifts; then the run goes on until the level is won or lost.
std::string HoldAndReleaseScript(int toZ, int hold) {
    std::string steps = R"({"until": {"state": "START", "max_frames": 5}}, {"tap": true},
        {"press": {"world": [0, 0]}})";
    for (int z = 1; z <= toZ; ++z) {
        steps += R"(, {"move": {"world": [0, )" + std::to_string(z) + "]}}";
    }
    if (hold > 0) {
        steps += R"(, {"wait": )" + std::to_string(hold) + "}";
    }
    steps += R"(, {"release": true}, {"until": {"state": ["FINISH", "GAMEOVER"], "max_frames": 1500}})";
    return R"({"steps": [)" + steps + "]}";
}

TEST(MovingObstacle, TheMomentTheFingerLiftsDecidesTheLevel) {
    struct Case {
        const char* what;
        int toZ;
        int hold;
        const char* outcome;
    };
    constexpr int kGoodHold = 270;
    const Case cases[] = {
        {"released when the barrier will be beside the road", 45, kGoodHold, "FINISH"},
        {"the same route released half a period later", 45, kGoodHold + kPeriodFrames / 2, "GAMEOVER"},
        {"a leader waiting for more route on the barrier's path", 20, 0, "GAMEOVER"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ContentCopy content;
        WriteLevel(content);

        const HeadlessGame game;
        const auto result = game.Run(HoldAndReleaseScript(c.toZ, c.hold), content.path());

        ASSERT_EQ(result.exitCode, 0) << result.errors;
        EXPECT_EQ(result.End()["state"], c.outcome);
        // A crash is felt: the failure pulse of the obstacle comes with the loss.
        bool failure = false;
        for (const auto& pulse : result.Events("haptic")) {
            failure = failure || pulse["kind"] == "failure";
        }
        EXPECT_EQ(failure, std::string(c.outcome) == "GAMEOVER");
    }
}

TEST(MovingObstacle, TwoRunsOfOneScriptEndAtTheSameFrame) {
    const ContentCopy content;
    WriteLevel(content);
    const std::string script = HoldAndReleaseScript(45, 30);
    const HeadlessGame first;
    const HeadlessGame second;
    const auto a = first.Run(script, content.path());
    const auto b = second.Run(script, content.path());
    ASSERT_EQ(a.exitCode, 0) << a.errors;
    ASSERT_EQ(b.exitCode, 0) << b.errors;
    EXPECT_EQ(a.End(), b.End());
    EXPECT_EQ(a.End()["state"], "GAMEOVER");
}

}  // namespace
}  // namespace Pellworth::test
