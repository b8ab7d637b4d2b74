// SPDX-License-Identifier: MIT
#include "engine/core/Random.hpp"

namespace engine {

// Draws all numbers from one shared generator, so an extra draw anywhere shifts the ones after it.
std::mt19937& Random::Engine() {
    static std::mt19937 engine{kDefaultSeed};
    return engine;
}

void Random::InitState(std::uint32_t seed) { Engine().seed(seed); }

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    // The distribution includes both ends, hence the minus 1: Range(0, 3) gives 0, 1 or 2.
    return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(Engine());
}

float Random::Range(float min, float max) {
    // Written as a negation so that a NaN bound also returns min.
    if (!(max > min)) {
        return min;
    }
    return std::uniform_real_distribution<float>(min, max)(Engine());
}

}  // namespace engine
