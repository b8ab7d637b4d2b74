// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Math.hpp"
#include "model/Level.hpp"
#include "model/PrefabsInfo.hpp"
#include "run/GroundBox.hpp"

#include <vector>

namespace Pellworth {

// The colliders of what stands on the ground, each in its template's own frame, and the ground
// they cover where a level places them.
struct SolverFootprints {
    struct Box {
        engine::Vector3 centre{0.0f};
        engine::Vector3 size{1.0f};
    };
    Box gate{{0.0f, 1.5f, 0.0f}, {6.0f, 3.0f, 1.0f}};
    Box finish{{0.0f, 2.0f, 0.0f}, {14.0f, 4.0f, 2.0f}};
    std::vector<Box> obstacles;  // by obstacle type; a type without one is a 4 x 1 block

    // Read from the root collider of each template.
    static SolverFootprints Of(const PrefabsInfo& prefabs);

    // The longest period of the level's moving obstacles; 0 when all stand still.
    static float MovingPeriod(const Level& level);

    GroundBox GateBox(const CountChangerObj& changer) const;
    // The finish ends the level for the first car that reaches it, so only a route's last stretch may.
    GroundBox FinishBox(const Level& level) const;
    // The obstacles where they stand when the level is built; a moving one only when asked for.
    std::vector<GroundBox> ObstacleBoxes(const Level& level, bool withMoving) const;
};

}  // namespace Pellworth
