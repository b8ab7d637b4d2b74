// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Math.hpp"

#include <vector>

namespace Pellworth {

// The faint route that shows a player what to draw: it grows from the leader car along the level's
// hint route, holds a moment, fades and, after a short pause, grows again. Only the timing and the
// shape live here; the route hint puts them on the screen.
class RouteGhost final {
public:
    // What the ghost shows at one moment.
    struct Pose {
        std::vector<engine::Vector3> points;  // the grown stretch, from the car to the tip
        engine::Vector3 tip{0.0f};            // where the hand's fingertip is
        float alpha = 0.0f;                   // 1 while it grows and holds, down to 0 as it fades
        bool shown = false;                   // false in the pause between two runs, and past a single run
    };

    // The ghost grows at about a finger's drawing speed, never so fast that the eye loses it nor
    // so slowly that a long route bores.
    static constexpr float kGrowSpeed = 14.0f;
    static constexpr float kShortestGrowSeconds = 1.2f;
    static constexpr float kLongestGrowSeconds = 3.5f;
    static constexpr float kHoldSeconds = 0.4f;
    static constexpr float kFadeSeconds = 0.5f;
    static constexpr float kPauseSeconds = 0.6f;

    RouteGhost() = default;
    // The route from the car's place on the ground through the hint's ground points (x, z).
    RouteGhost(engine::Vector3 car, const std::vector<engine::Vector2>& route);

    bool empty() const noexcept { return _points.size() < 2; }
    float length() const noexcept { return _distances.empty() ? 0.0f : _distances.back(); }
    const std::vector<engine::Vector3>& route() const noexcept { return _points; }

    float growSeconds() const;
    // Growing, holding and fading: one showing of the route.
    float runSeconds() const;
    // A run and the pause after it.
    float cycleSeconds() const;

    // The ghost `seconds` after it first appeared, starting again every cycle.
    Pose Looping(float seconds) const;
    // The ghost `seconds` into a single run; nothing is shown once the run is over.
    Pose Once(float seconds) const;

private:
    Pose InRun(float seconds) const;
    void GrowTo(float distance, Pose& pose) const;

    std::vector<engine::Vector3> _points;
    std::vector<float> _distances;  // along the route to each point
};

}  // namespace Pellworth
