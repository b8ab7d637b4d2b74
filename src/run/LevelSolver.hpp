#pragma once

#include "app/Level.hpp"
#include "app/LevelContainer.hpp"
#include "app/PrefabsInfo.hpp"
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

// The colliders of what stands on the ground, each in its template's own frame.
struct SolverFootprints {
    struct Box {
        engine::Vector3 centre{0.0f};
        engine::Vector3 size{1.0f};
    };
    Box gate{{0.0f, 1.5f, 0.0f}, {6.0f, 3.0f, 1.0f}};
    Box finish{{0.0f, 2.0f, 0.0f}, {14.0f, 4.0f, 2.0f}};
    std::vector<Box> obstacles;  // by obstacle type; a type without one is a 4 x 1 block

    // Read from the root collider of each template.
    static SolverFootprints Of(const PrefabsInfo& prefabs);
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
        SolverFootprints footprints;
    };

    // Gate sequences of at most this many gates are tried, in every order.
    static constexpr std::size_t kMaxGatesPerRoute = 3;

    explicit LevelSolver(const ctx& context);

    // How far the middle of a planned route keeps from what is in its way: close, then roomy.
    static constexpr float kTightClearance = 1.8f;
    static constexpr float kRoomyClearance = 3.0f;

    // The straight line first, then every ordered choice of gates: each as lines straight through
    // the gates, and as routes planned around the obstacles, the finish and the gates it does not
    // mean to take. A pure function of the level, so it is the same on every run.
    static std::vector<SolverCandidate> Candidates(const Level& level, const SolverFootprints& footprints);
    static float RouteLength(const Level& level, const std::vector<engine::Vector2>& route);

    LevelSolution Solve(const Level& level, int levelIndex) const;
    // Plays one route on the level at levelIndex; true when it reaches FINISH.
    bool Wins(const std::vector<engine::Vector2>& route, int levelIndex) const;

    static engine::JsonDocument Report(int levelIndex, const LevelContainer& container, const LevelSolution& solution);

    // The --solve run mode: one JSON line per level on stdout; with writeHints each winnable level's
    // file gets the route as its hint. Returns the exit code.
    static int Run(const std::filesystem::path& contentFolder, std::optional<int> level, bool writeHints = false);

    // Sets the level file's hint route, keeping the rest of the file as it is.
    static void WriteHint(const std::filesystem::path& levelFile, const std::vector<engine::Vector2>& route);

private:
    ctx _ctx;
};

}  // namespace Pellworth
