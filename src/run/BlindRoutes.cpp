// SPDX-License-Identifier: MIT
#include "run/BlindRoutes.hpp"

#include "app/ContentFolder.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>

namespace Pellworth {

namespace {

using engine::Vector2;

// How many waypoints a scribble has at most, and how far it strays from the straight line.
constexpr std::uint32_t kMostScribblePoints = 3;
// Both are the largest distance to either side, drawn from minus to plus the value.
constexpr float kStrayAcross = 12.0f;
constexpr float kStrayAlong = 5.0f;

// Each call takes the next value from one sequence, so adding or dropping a draw shifts all the
// picks that follow it on that level.
class Draws {
public:
    // The index is made unsigned before the product, so a large one wraps instead of overflowing a
    // signed integer.
    explicit Draws(int levelIndex) : _twister(0x5eedu + static_cast<std::uint32_t>(levelIndex) * 7919u) {}

    // 24 bits of one draw: every value exact in a float.
    float Unit() { return static_cast<float>(_twister() >> 8) / 16777216.0f; }
    float Between(float low, float high) { return low + (high - low) * Unit(); }
    // The bound must not be 0; the callers pass 3, 2 or a shuffle position of at least 2.
    std::uint32_t Below(std::uint32_t bound) { return static_cast<std::uint32_t>(_twister() % bound); }

private:
    std::mt19937 _twister;
};

}  // namespace

std::vector<BlindRoutes::Pick> BlindRoutes::For(const Level& level, int levelIndex) {
    Draws draws(levelIndex);
    // The ground plane's z becomes the vector's y, which is why point.y is held to the field's Z
    // limits below.
    const Vector2 home{level.homePosition.x, level.homePosition.z};
    const Vector2 finish{level.finishPosition.x, level.finishPosition.z};
    const Vector2 delta = finish - home;
    // The floor prevents a division by zero when home and finish coincide; both directions are
    // then zero and each waypoint falls on home.
    const float length = std::max(std::hypot(delta.x, delta.y), 1e-4f);
    const Vector2 along = delta / length;
    // A quarter turn of `along`: (0, 1) gives (1, 0). Which side it points to does not matter, as
    // the stray is drawn evenly both ways.
    const Vector2 across{along.y, -along.x};
    const std::size_t gates = level._countChangers.size();

    std::vector<Pick> picks;
    for (std::size_t n = 0; n < kCount; ++n) {
        Pick pick;
        if (gates == 0 || n % 2 == 0) {
            const std::uint32_t points = 1 + draws.Below(kMostScribblePoints);
            for (std::uint32_t i = 0; i < points; ++i) {
                // Spaces the points evenly between the ends: three of them start from 1/4, 2/4 and
                // 3/4 of the way before straying.
                const float share = static_cast<float>(i + 1) / static_cast<float>(points + 1);
                const Vector2 point = home + along * (length * share + draws.Between(-kStrayAlong, kStrayAlong)) +
                                      across * draws.Between(-kStrayAcross, kStrayAcross);
                // The stray can carry a point past the edge of the field, so each coordinate is
                // held inside it.
                pick.waypoints.push_back({std::clamp(point.x, ContentFolder::kFieldMinX, ContentFolder::kFieldMaxX),
                                          std::clamp(point.y, ContentFolder::kFieldMinZ, ContentFolder::kFieldMaxZ)});
            }
        } else {
            // Each gate in or out at even odds, then shuffled by hand (Fisher and Yates).
            for (std::size_t gate = 0; gate < gates; ++gate) {
                // A tour may come out with no gates at all; it is kept, so the number of picks
                // stays kCount.
                if (draws.Below(2) == 1) {
                    pick.gates.push_back(gate);
                }
            }
            // With three gates, the last slot swaps with one of slots 0 to 2, then the middle with
            // one of 0 to 1. An empty or single-gate tour skips the loop and takes no draw.
            for (std::size_t i = pick.gates.size(); i > 1; --i) {
                std::swap(pick.gates[i - 1], pick.gates[draws.Below(static_cast<std::uint32_t>(i))]);
            }
        }
        picks.push_back(std::move(pick));
    }
    return picks;
}

}  // namespace Pellworth
