// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Math.hpp"
#include "model/Level.hpp"

#include <cstddef>
#include <vector>

namespace Pellworth {

// What a player who does not think ahead might draw on a level: scribbles that wander from the
// leader towards the finish, and straight tours through a few gates picked at random. Seeded by
// the level's index with the raw output of a Mersenne twister, mapped to numbers here rather than
// by the standard library's distributions, so the set is the same on every run and every system.
class BlindRoutes {
public:
    struct Pick {
        std::vector<engine::Vector2> waypoints;  // a scribble's points before the finish; empty for a tour
        std::vector<std::size_t> gates;          // a tour's gates, in the order it takes them
    };

    // Enough that a level a naive route rarely wins still rates above nothing, a share to tell it by.
    static constexpr std::size_t kCount = 240;

    // kCount picks, scribbles and tours taking turns (all scribbles on a level without gates).
    static std::vector<Pick> For(const Level& level, int levelIndex);
};

}  // namespace Pellworth
