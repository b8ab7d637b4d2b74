// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <random>

namespace engine {

// The game's one source of chance. Seeded, so that a headless run with the same script plays the
// same game; tests may reseed it.
class Random final {
public:
    static constexpr std::uint32_t kDefaultSeed = 20261223u;

    static void InitState(std::uint32_t seed);
    // From minInclusive up to but not including maxExclusive; minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // From min to max, both included; min when max is not above it.
    static float Range(float min, float max);

private:
    static std::mt19937& Engine();
};

}  // namespace engine
