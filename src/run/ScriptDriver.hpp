#pragma once

#include "app/GameState.hpp"
#include "engine/core/Math.hpp"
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
// lasts (the "pause" button, or P in a window) its frames do not run, and the next press goes on
// instead of reaching the game, with the moves and the lift that belong to it.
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

    // Runs every step (or up to a quit). A step the game cannot honour raises ScriptError.
    Outcome Run(const HeadlessScript& script);
    const std::string& failure() const noexcept { return _failure; }

private:
    void Frame();
    void Press(engine::Vector2 point);
    void Move(engine::Vector2 point);
    void Release();
    engine::Vector2 ScreenPoint(engine::Vector2 world) const;
    bool RunStep(const ScriptStep& step, std::size_t index);
    // The screen point of the first shown, pressable button of that name.
    std::optional<engine::Vector2> ButtonPoint(std::string_view name) const;

    engine::Scene& _scene;
    std::shared_ptr<engine::ScriptInputSource> _input;
    Hooks _hooks;
    std::string _failure;
    std::size_t _stepIndex = 0;  // the step being played, for messages
    bool _pressGoesOn = false;   // the finger down went on from a pause and reaches nothing
};

}  // namespace Pellworth
