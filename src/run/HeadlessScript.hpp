// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Math.hpp"
#include "engine/input/Key.hpp"
#include "model/GameState.hpp"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace Pellworth {

class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The steps of a headless script ({"steps": [...]}), each one of these.
struct WaitStep {
    int frames = 0;
};
struct TapStep {
    std::optional<engine::Vector2> screen;  // none: the screen's centre top
};
struct PressStep {
    engine::Vector2 world;  // (x, z) on the ground
};
struct MoveStep {
    engine::Vector2 world;
};
struct ReleaseStep {};
struct StrokeStep {
    bool fromLeader = false;  // press on the leader car rather than on the first point
    std::vector<engine::Vector2> world;
    float step = 0.5f;  // most world units the finger moves per frame
    int hold = 0;       // frames the finger stays still on the last point before it lifts
};
// Runs frames until the game is in one of the states.
struct UntilStep {
    std::vector<GameState> states{GameState::START};
    int maxFrames = 3000;

    bool ReachedBy(GameState state) const { return std::find(states.begin(), states.end(), state) != states.end(); }
};
struct QuitStep {};
struct ClickStep {
    std::string button;  // the name of a shown button of the user interface
};
// One press of a key, as a keyboard in the window makes it.
struct KeyStep {
    engine::Key key = engine::Key::Space;
};

using ScriptStep = std::variant<WaitStep, TapStep, PressStep, MoveStep, ReleaseStep, StrokeStep, UntilStep, QuitStep,
                                ClickStep, KeyStep>;

struct HeadlessScript {
    std::vector<ScriptStep> steps;

    // Raises ScriptError naming the file, the step and what was expected.
    static HeadlessScript Load(const std::filesystem::path& file);
    static HeadlessScript Parse(std::string_view text, const std::string& fileName);
};

}  // namespace Pellworth
