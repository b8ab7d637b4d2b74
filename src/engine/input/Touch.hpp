// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Math.hpp"

namespace engine {

// Where a finger is in its life on the screen during one frame.
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen as the game sees it in a frame. Positions are screen pixels with the
// origin at the bottom left, y up; `deltaPosition` is the change since the previous frame.
struct Touch {
    int fingerId = 0;
    Vector2 position{0.0f};
    Vector2 deltaPosition{0.0f};
    TouchPhase phase = TouchPhase::Began;
};

}  // namespace engine
