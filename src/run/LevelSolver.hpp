#pragma once

#include "app/Level.hpp"
#include "app/LevelContainer.hpp"
#include "engine/core/Json.hpp"
#include "engine/core/Math.hpp"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <vector>

namespace Pellworth {

// One route to try: ground points (x, z) from the leader to beyond the finish, and the gates it
// means to pass, in order, as indices into the level's gates.
struct SolverCandidate {
    std::vector<engine::Vector2> route;
    std::vector<std::size_t> gates;
};

struct LevelSolution {
    bool winnable = false;
    std::vector<engine::Vector2> route;  // the shortest winning route
    std::vector<std::size_t> gates;
    int tried = 0;
    int winning = 0;
    bool straightWins = false;
};

// Proves a level winnable by playing candidate routes in the real game. The engine keeps one scene
// per process, so each candidate is a child process of the game's binary with a data folder of its
// own, and a pool of them runs side by side.
class LevelSolver {
public:
    struct ctx {
        std::filesystem::path binary;  // the game, run headless for each candidate
        std::filesystem::path contentFolder;
        unsigned poolSize = 1;  // children at a time
    };

    // Gate sequences of at most this many gates are tried, in every order.
    static constexpr std::size_t kMaxGatesPerRoute = 3;

    explicit LevelSolver(const ctx& context);

    // The straight line first, then every ordered choice of gates, each also with detours around
    // what stands in its way. A pure function of the level, so it is the same on every run.
    static std::vector<SolverCandidate> Candidates(const Level& level);
    static float RouteLength(const Level& level, const std::vector<engine::Vector2>& route);

    LevelSolution Solve(const Level& level, int levelIndex) const;
    // Plays one route on the level at levelIndex; true when it reaches FINISH.
    bool Wins(const std::vector<engine::Vector2>& route, int levelIndex) const;

    static engine::JsonDocument Report(int levelIndex, const LevelContainer& container, const LevelSolution& solution);

    // The --solve run mode: one JSON line per level on stdout. Returns the exit code.
    static int Run(const std::filesystem::path& contentFolder, std::optional<int> level);

private:
    ctx _ctx;
};

}  // namespace Pellworth
