// SPDX-License-Identifier: MIT
#include "run/SolverTestLevels.hpp"

#include <utility>

namespace Pellworth::test {

// Builds the small levels in memory that the solver tests share. Gate makes one gate on the
// ground, Gates sets it between a fixed home and finish, and TwoGatesAndAWall adds an obstacle to
// such a level.
std::shared_ptr<const CountChangerObj> SolverTestLevels::Gate(float x, float z, ChangeType type, int value) {
    auto gate = std::make_shared<CountChangerObj>();
    gate->position = {x, 0.0f, z};
    gate->type = type;
    gate->value = value;
    return gate;
}

LevelContainer SolverTestLevels::TwoGatesAndAWall() {
    // Only one order works: 1 + 1 is 2 and doubled is 4, while doubling first ends at 3.
    LevelContainer container =
        Gates(1, 4, {Gate(-5.0f, 15.0f, ChangeType::plus, 1), Gate(5.0f, 30.0f, ChangeType::multiply, 2)});
    auto wall = std::make_shared<ObstacleObj>();
    wall->position = {0.0f, 0.0f, 40.0f};
    container.obstacles = {wall};
    return container;
}

LevelContainer SolverTestLevels::Gates(int start, int need, std::vector<std::shared_ptr<const CountChangerObj>> gates) {
    LevelContainer container;
    container.startCarCount = start;
    container.needCarCount = need;
    container.homePosition = {0.0f, 0.0f, -5.0f};
    container.finishPosition = {0.0f, 0.0f, 50.0f};
    // The sequence is kept, so a gate's place in the list is the index tests use for it.
    container.countChangers = std::move(gates);
    return container;
}

}  // namespace Pellworth::test
