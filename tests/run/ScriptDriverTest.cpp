// SPDX-License-Identifier: MIT
#include "run/ScriptDriver.hpp"

#include "app/RootEntity.hpp"
#include "engine/input/ScriptInputSource.hpp"
#include "engine/scene/GameObject.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/time/Time.hpp"
#include "support/MainScene.hpp"
#include "support/ShippedLevels.hpp"
#include "vehicles/CarObject.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace Pellworth {
namespace {

// What the game showed at the end of one frame.
struct Shown {
    std::int64_t frame = 0;
    GameState state = GameState::NONE;
    int cars = 0;
    // Empty while the scene holds no car.
    std::optional<engine::Vector3> leader;

    // Compares each field, the leader's position included, with no tolerance. Two runs are equal
    // only if the car stands in exactly the same place in each frame.
    bool operator==(const Shown&) const = default;
};

// GoogleTest finds this by its name and argument type when a comparison fails. The leader's
// position is not printed, so frames that differ only there look alike in the message.
void PrintTo(const Shown& shown, std::ostream* out) {
    *out << "frame " << shown.frame << " " << GameStateName(shown.state) << " cars " << shown.cars;
}

// What is left of a play once its game is gone, held by value so that two plays can be compared
// side by side.
struct Played {
    ScriptDriver::Outcome outcome = ScriptDriver::Outcome::Completed;
    std::string failure;
    std::vector<Shown> frames;
    int steps = 0;  // played frame by frame: the frames a host was asked for, the paused ones too
};

// Takes the first car found, going through the root objects in the scene's order, and gives
// nothing when there is none.
std::optional<engine::Vector3> LeaderPosition(const engine::Scene& scene) {
    for (engine::GameObject* root : scene.rootObjects()) {
        if (auto* leader = root->GetComponentInChildren<Sketchway::CarObject>()) {
            return leader->transform().position();
        }
    }
    return std::nullopt;
}

// A fresh game at the first level with a script driver on it, noting every frame it runs.
class DrivenGame {
public:
    DrivenGame() {
        // The scripted source goes in before the boot, so the game starts with it. The root can
        // only be fetched after the boot has built it.
        _game.scene().input().SetSource(_input);
        _game.Boot();
        _root = _game.enterPoint().root()->rootEntity();
        // Notes one entry for each frame the scene runs, in the render phase. A paused step runs
        // no frame and so adds none. The step and the driver's hooks hold this object's address,
        // so a DrivenGame must stay where it was built.
        _game.scene().AddFrameStep(engine::FramePhase::Render, [this] {
            _frames.push_back({engine::Time::frameCount(), _root->gameStateProperty()->Value(),
                               _root->carsCountProperty()->Value(), LeaderPosition(_game.scene())});
        });
    }

    ScriptDriver& driver() { return _driver; }
    const std::vector<Shown>& frames() const { return _frames; }

private:
    test::MainScene _game;
    std::shared_ptr<engine::ScriptInputSource> _input = std::make_shared<engine::ScriptInputSource>();
    std::shared_ptr<RootEntity> _root;
    std::vector<Shown> _frames;
    // Declared last because it is built from the scene and the input above it, and members are
    // built in order and destroyed in reverse. The hooks read the root only when called, so it may
    // still be null here.
    ScriptDriver _driver{_game.scene(), _input,
                         ScriptDriver::Hooks{
                             [this] { return _root->gameStateProperty()->Value(); },
                             [this] { return LeaderPosition(_game.scene()); },
                             {},
                         }};
};

// Plays the script in one go or one frame at a time.
Played Play(const HeadlessScript& script, const bool frameByFrame) {
    DrivenGame game;
    Played played;
    if (frameByFrame) {
        // Begin hands over the script before the first Step. Step then returns true while the
        // script goes on; the final call, which returns false, is not counted.
        game.driver().Begin(script);
        while (game.driver().Step()) {
            ++played.steps;
        }
        played.outcome = game.driver().outcome();
    } else {
        played.outcome = game.driver().Run(script);
    }
    played.failure = game.driver().failure();
    // Copied, as the game and its own list end with this function.
    played.frames = game.frames();
    return played;
}

TEST(ScriptDriver, PlayingFrameByFrameRunsTheSameFramesAsRunningInOneGo) {
    // The drive uses the route that the first shipped level carries as its hint, pasted into the
    // script as JSON. It has to be the level that the game starts at.
    const std::string route = test::ShippedLevels().front().hintRoute.dump();
    // Left open after a comma: each case adds its own steps and closes the list and the object.
    const std::string start = R"({"steps": [{"until": {"state": "START", "max_frames": 5}}, {"wait": 3},)";
    const std::string draw = R"({"stroke": {"from": "leader", "world": )" + route + "}}";
    const struct {
        const char* name;
        std::string script;
        ScriptDriver::Outcome outcome;
        // Steps are numbered from 0. In the second case the until, wait, tap and stroke are 0 to
        // 3, which makes the failing until steps[4].
        const char* failure;
    } cases[] = {
        {"to the finish", start + R"({"tap": true},)" + draw + R"(, {"until": {"state": "FINISH"}}]})",
         ScriptDriver::Outcome::Completed, ""},
        {"an until that runs out", start + R"({"tap": true},)" + draw + R"(, {"until": {"state": "FINISH",
             "max_frames": 20}}, {"wait": 5}]})",
         ScriptDriver::Outcome::TimedOut, "steps[4].until: the game state did not become FINISH within 20 frames"},
        // Paused frames pass without a frame of the game, and the tap only goes on.
        {"through a pause",
         start + R"({"click": "pause"}, {"wait": 4}, {"tap": true}, {"tap": true},)" + draw +
             R"(, {"until": {"state": "FINISH"}}, {"quit": true}, {"wait": 5}]})",
         ScriptDriver::Outcome::Completed, ""},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        const HeadlessScript script = HeadlessScript::Parse(each.script, "test.json");
        const Played inOneGo = Play(script, false);
        const Played frameByFrame = Play(script, true);
        // Two empty lists would compare equal and prove nothing, and back() below needs a frame.
        ASSERT_FALSE(inOneGo.frames.empty());
        EXPECT_EQ(frameByFrame.frames, inOneGo.frames);
        EXPECT_EQ(inOneGo.outcome, each.outcome);
        EXPECT_EQ(frameByFrame.outcome, each.outcome);
        EXPECT_EQ(inOneGo.failure, each.failure);
        EXPECT_EQ(frameByFrame.failure, each.failure);
        const GameState last = inOneGo.frames.back().state;
        // Checks both directions: a completed script must end at the finish, and the one that
        // timed out must not have reached it.
        EXPECT_EQ(last == GameState::FINISH, each.outcome == ScriptDriver::Outcome::Completed);
    }
}

TEST(ScriptDriver, AStepIsOneFrameOfTheScriptAndAPausedOneRunsNoFrameOfTheGame) {
    // The level is ready at once; the click takes 2 frames, then 4 paused waits pass with no frame of
    // the game, and the tap only goes on, in 2 frames.
    const HeadlessScript script = HeadlessScript::Parse(
        R"({"steps": [{"until": {"state": "START", "max_frames": 5}}, {"click": "pause"}, {"wait": 4},
            {"tap": true}]})",
        "test.json");
    const Played played = Play(script, true);
    EXPECT_EQ(played.outcome, ScriptDriver::Outcome::Completed);
    // Eight steps for the host but four frames for the game. The opening until adds to neither
    // count, since its state already holds.
    EXPECT_EQ(played.steps, 2 + 4 + 2);
    EXPECT_EQ(played.frames.size(), 2u + 2u);
}

TEST(ScriptDriver, AFingerFaultIsNamedAfterItsStepAndEndsTheScript) {
    const std::string start = R"({"steps": [{"until": {"state": "START", "max_frames": 5}}, )";
    const struct {
        const char* name;
        std::string script;
        // The until is step 0, and the first press or the wait is step 1, so both faults belong to
        // step 2.
        const char* error;
    } cases[] = {
        {"pressed twice", start + R"({"press": {"world": [0, 5]}}, {"press": {"world": [0, 6]}}]})",
         "steps[2]: Finger 0 is already down."},
        {"lifted when not down", start + R"({"wait": 2}, {"release": true}]})",
         "steps[2]: Finger 0 is not down, so it cannot lift."},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        const HeadlessScript script = HeadlessScript::Parse(each.script, "test.json");
        for (const bool frameByFrame : {false, true}) {
            SCOPED_TRACE(frameByFrame ? "frame by frame" : "in one go");
            // A fresh game for each way of playing, so a finger left down by the first run cannot
            // change the second.
            DrivenGame game;
            // Stays empty when nothing is thrown, so a script that passes without its fault fails
            // the comparison too.
            std::string error;
            try {
                if (frameByFrame) {
                    game.driver().Begin(script);
                    // The body is empty because Step does the work; the loop is left by the fault
                    // it throws.
                    while (game.driver().Step()) {
                    }
                } else {
                    game.driver().Run(script);
                }
            } catch (const ScriptError& raised) {
                error = raised.what();
            }
            EXPECT_EQ(error, each.error);
            if (frameByFrame) {
                // After the fault, Step must report the end quietly instead of throwing again or
                // playing on.
                EXPECT_FALSE(game.driver().Step()) << "a script goes on after its fault";
            }
        }
    }
}

}  // namespace
}  // namespace Pellworth
