// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Math.hpp"
#include "run/SolveInterruption.hpp"

#include <cstddef>
#include <filesystem>
#include <string_view>
#include <vector>

namespace Pellworth {

// What one play of a route in the game showed, read from its trace.
struct SolverPlay {
    bool won = false;
    int coins = 0;                          // coins taken on the way
    std::vector<std::size_t> gatesCounted;  // gates that changed the count, in order
};

// Plays routes in the real game. The engine keeps one scene per process, so each play is a child
// process of the game's binary with a data folder of its own, and a pool of them runs side by side.
class CandidatePlayer {
public:
    struct ctx {
        std::filesystem::path binary;  // the game, run headless for each play
        std::filesystem::path contentFolder;
        unsigned poolSize = 1;  // children at a time
        // When it notes a signal, the children are killed and the play throws Interrupted.
        const SolveInterruption* interruption = nullptr;
    };

    // A route to play, the finger holding still for `hold` frames at its end before it lifts.
    struct Job {
        std::vector<engine::Vector2> route;
        int hold = 0;
    };

    explicit CandidatePlayer(const ctx& context);

    // A run's trace read: whether it ended at FINISH, the coins it took, the gates that counted.
    static SolverPlay ReadTrace(std::string_view trace);

    // Plays one route on the level at levelIndex. A game that ends with a win, a loss or a wait
    // that ran out is a result; one that dies of a signal or exits with any other code is an error
    // that names the route and how the game ended.
    SolverPlay Play(const std::vector<engine::Vector2>& route, int levelIndex, int hold = 0) const;
    // True when the route reaches FINISH.
    bool Wins(const std::vector<engine::Vector2>& route, int levelIndex) const;
    // Every job played on the pool, its plays in the same order. A child that cannot start is an
    // error rather than a loss, and ends the lot.
    std::vector<SolverPlay> PlayAll(const std::vector<Job>& jobs, int levelIndex) const;

private:
    ctx _ctx;
};

}  // namespace Pellworth
