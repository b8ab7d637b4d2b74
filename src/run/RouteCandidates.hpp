// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Math.hpp"
#include "model/Level.hpp"
#include "run/SolverFootprints.hpp"

#include <cstddef>
#include <vector>

namespace Pellworth {

// One route to try: ground points (x, z) from the leader to beyond the finish, the gates it means
// to pass, in order, as indices into the level's gates, and the coins it goes over on purpose.
struct SolverCandidate {
    std::vector<engine::Vector2> route;
    std::vector<std::size_t> gates;
    std::vector<std::size_t> coins;
};

// The routes the solver tries on a level: straight lines and routes planned around what stands in
// the way, through every gate order whose arithmetic makes the finish's count, over coins, and the
// naive ones of the blind rating. Pure functions of the level, so they are the same on every run.
class RouteCandidates {
public:
    // Gate orders of at most this many gates are tried, in every order.
    static constexpr std::size_t kMaxGatesPerRoute = 5;

    // How far the middle of a planned route keeps from what is in its way: close, then roomier.
    static constexpr float kTightClearance = 1.8f;
    static constexpr float kRoomyClearance = 3.0f;
    static constexpr float kRoomiestClearance = 4.5f;

    // Every order of up to kMaxGatesPerRoute distinct gates whose arithmetic, from the start count,
    // gives the finish's count; shortest orders first.
    static std::vector<std::vector<std::size_t>> GateOrders(const Level& level);
    // The straight line first, then every gate order: each as lines straight through the gates,
    // and as routes planned around the obstacles, the finish and the gates it does not mean to take.
    static std::vector<SolverCandidate> Of(const Level& level, const SolverFootprints& footprints);
    // Routes through these gates that also go over coins: each coin alone, and more and more of
    // them, the nearest detour first.
    static std::vector<SolverCandidate> OverCoins(const Level& level, const SolverFootprints& footprints,
                                                  const std::vector<std::size_t>& gates);
    // The fixed set of naive routes the level's blind rating plays.
    static std::vector<SolverCandidate> Blind(const Level& level, int levelIndex, const SolverFootprints& footprints);
};

}  // namespace Pellworth
