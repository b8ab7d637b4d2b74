// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Math.hpp"
#include "model/Level.hpp"
#include "run/SolverFootprints.hpp"

#include <cstddef>
#include <vector>

namespace Pellworth {

// What the solver measures of a route drawn on a level, to tell a roomy hint from a lucky one.
class RouteMeasures {
public:
    // Half the width of the leader car, whose sides meet what the middle of its route passes by.
    static constexpr float kCarHalfWidth = 1.1f;

    // How far the convoy drives from the home along the route.
    static float Length(const Level& level, const std::vector<engine::Vector2>& route);
    // The least distance the route's middle keeps, less half the car's width, from the still
    // obstacles, the gates not in `taken`, the field's edge and (before the last stretch, which
    // starts with the segment that reaches the last taken gate) the
    // finish, from the home up to the finish.
    static float Slack(const Level& level, const SolverFootprints& footprints,
                       const std::vector<engine::Vector2>& route, const std::vector<std::size_t>& taken);
    // The gates that counted though the route never came within the car's width of them.
    static std::vector<std::size_t> Phantoms(const Level& level, const SolverFootprints& footprints,
                                             const std::vector<engine::Vector2>& route,
                                             const std::vector<std::size_t>& counted);
    // The route moved sideways, square to the line from the home to the finish.
    static std::vector<engine::Vector2> Shifted(const Level& level, const std::vector<engine::Vector2>& route,
                                                float by);
};

}  // namespace Pellworth
