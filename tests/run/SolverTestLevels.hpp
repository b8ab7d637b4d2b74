// SPDX-License-Identifier: MIT
#pragma once

#include "model/LevelContainer.hpp"

#include <memory>
#include <vector>

namespace Pellworth::test {

// Small levels the solver's tests share: home at (0, -5) at the bottom, the finish at (0, 50).
class SolverTestLevels {
public:
    static std::shared_ptr<const CountChangerObj> Gate(float x, float z, ChangeType type, int value);
    // Two gates side by side on the way (+1 at (-5, 15), X2 at (5, 30)) and a wall on the straight
    // line at (0, 40); 1 car must become 4.
    static LevelContainer TwoGatesAndAWall();
    // These gates and nothing else in the way.
    static LevelContainer Gates(int start, int need, std::vector<std::shared_ptr<const CountChangerObj>> gates);
};

}  // namespace Pellworth::test
