// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Math.hpp"
#include "engine/core/Subscription.hpp"
#include "engine/time/FrameGenerator.hpp"
#include "model/GameState.hpp"
#include "run/HeadlessScript.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Scene;
class ScriptInputSource;
}  // namespace engine

namespace Pellworth {

// Plays a headless script: turns each step into finger 0's presses, moves and lifts, frame by
// frame, on the screen points of the ground points the script names. While the player's pause
// lasts (the "pause" button, P or Esc) its frames do not run, and the next press goes on instead
// of reaching the game, with the moves and the lift that belong to it, unless the pause takes it
// itself (its quit button); keys while paused are the pause's too, as in a window. The script
// ends when the game asks to quit.
// A host that runs its own loop pulls the script one frame at a time (Begin, then Step once a
// frame); Run pulls it to the end in one go, with the same frames and inputs in the same order.
class ScriptDriver {
public:
    struct Hooks {
        std::function<GameState()> gameState;
        // The leader car's world position, when a level has one.
        std::function<std::optional<engine::Vector3>()> leaderPosition;
        // The height of the ground's top at (x, z).
        std::function<float(float x, float z)> groundHeight;
    };

    enum class Outcome { Completed, TimedOut };

    ScriptDriver(engine::Scene& scene, std::shared_ptr<engine::ScriptInputSource> input, Hooks hooks);
    // The script being played refers back to this driver, so the driver stays where it was made.
    ScriptDriver(const ScriptDriver&) = delete;
    ScriptDriver& operator=(const ScriptDriver&) = delete;

    // Runs every step (or up to a quit). A step the game cannot honour raises ScriptError.
    Outcome Run(const HeadlessScript& script);

    // Starts playing `script` (kept by the caller until done).
    void Begin(const HeadlessScript& script);
    // Plays up to the script's next frame and runs that frame; false once the script has ended
    // (all steps done, a quit step, or an `until` that timed out). Raises ScriptError as Run does.
    bool Step();
    // Valid once Step returned false.
    Outcome outcome() const noexcept { return _outcome; }
    const std::string& failure() const noexcept { return _failure; }

private:
    engine::FrameGenerator Play(const HeadlessScript& script);
    // One step's fingers, yielding wherever the step needs a frame; an `until` that runs out sets
    // the outcome and the failure.
    engine::FrameGenerator PlayStep(const ScriptStep& step, std::size_t index);
    engine::FrameGenerator PlayStep(const WaitStep& wait, std::size_t index);
    engine::FrameGenerator PlayStep(const TapStep& tap, std::size_t index);
    engine::FrameGenerator PlayStep(const PressStep& press, std::size_t index);
    engine::FrameGenerator PlayStep(const MoveStep& move, std::size_t index);
    engine::FrameGenerator PlayStep(const ReleaseStep& release, std::size_t index);
    engine::FrameGenerator PlayStep(const StrokeStep& stroke, std::size_t index);
    engine::FrameGenerator PlayStep(const UntilStep& until, std::size_t index);
    engine::FrameGenerator PlayStep(const QuitStep& quit, std::size_t index);
    engine::FrameGenerator PlayStep(const ClickStep& click, std::size_t index);
    engine::FrameGenerator PlayStep(const KeyStep& key, std::size_t index);
    void Frame();
    void Press(engine::Vector2 point);
    void Move(engine::Vector2 point);
    void Release();
    engine::Vector2 ScreenPoint(engine::Vector2 world) const;
    // The screen point of the first shown, pressable button of that name.
    std::optional<engine::Vector2> ButtonPoint(std::string_view name) const;

    engine::Scene& _scene;
    std::shared_ptr<engine::ScriptInputSource> _input;
    Hooks _hooks;
    std::string _failure;
    std::size_t _stepIndex = 0;  // the step being played, for messages
    bool _pressGoesOn = false;   // the finger down went on from a pause and reaches nothing
    Outcome _outcome = Outcome::Completed;
    // A finger down when the player's pause begins is let go of, as in the window.
    engine::Subscription _pauseWatch;
    // Last, so that the script ends before anything it uses.
    engine::FrameGenerator _playing;
};

}  // namespace Pellworth
