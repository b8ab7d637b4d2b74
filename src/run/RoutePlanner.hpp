// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Math.hpp"
#include "run/GroundBox.hpp"

#include <optional>
#include <vector>

namespace Pellworth {

// Finds a short way across the field between two ground points that keeps a clearance from every
// box in the way: a search on a fine grid, then pulled tight into a few straight stretches, as a
// player would draw it.
class RoutePlanner {
public:
    struct ctx {
        engine::Vector2 fieldMin;
        engine::Vector2 fieldMax;
        float clearance = 2.0f;  // from the route's middle to any box
        float cell = 0.5f;
    };

    explicit RoutePlanner(const ctx& context);

    // The points after `from` up to and including `to`; none when every way is shut. A point that
    // itself lies in a box's reach may be left and reached, but not driven through.
    std::optional<std::vector<engine::Vector2>> Plan(engine::Vector2 from, engine::Vector2 to,
                                                     const std::vector<GroundBox>& inTheWay) const;

    bool Clear(engine::Vector2 a, engine::Vector2 b, const std::vector<GroundBox>& inTheWay) const;

private:
    ctx _ctx;
};

}  // namespace Pellworth
