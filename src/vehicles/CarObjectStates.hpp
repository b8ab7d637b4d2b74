// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

namespace Sketchway {

// Where a leader car is in its draw-then-drive cycle.
enum class CarObjectStates : std::int32_t {
    Start = 0,     // idle; waits for a touch on the car
    Draw = 1,      // a stroke that began on the car is being drawn
    Ready = 2,     // the stroke ended with at least one node; waits for the surface's go
    Moving = 3,    // drives its nodes
    Finished = 4,  // kept for completeness; nothing enters it
};

}  // namespace Sketchway
