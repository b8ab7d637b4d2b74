// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Json.hpp"

#include <ostream>
#include <string>
#include <vector>

namespace Pellworth::test {

// A level of the shipped catalogue as a test plays it.
struct ShippedLevel {
    int index = 0;  // 0-based, as the saved progress holds it
    std::string file;
    engine::JsonDocument hintRoute;  // as the level file holds it; null when it has none
    int hintHold = 0;                // frames the hint's finger stays still before it lifts
    engine::JsonDocument home;       // [x, y, z]
    engine::JsonDocument finish;     // [x, y, z]
    double movingPeriod = 0.0;       // the longest round trip of its moving obstacles; 0 when none move
    int coins = 0;                   // the coins the level holds
    engine::JsonDocument coinRoute;  // a win that takes every coin, as the solver stored it; null when none
    int coinHold = 0;

    // The saved progress of one who reached this level.
    std::string Progress() const;
};

// Every level of the shipped catalogue, in playing order.
std::vector<ShippedLevel> ShippedLevels();

// Names the level in a test's parameters.
inline void PrintTo(const ShippedLevel& level, std::ostream* out) { *out << level.file; }

}  // namespace Pellworth::test
