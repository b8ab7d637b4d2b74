#pragma once

#include "app/Level.hpp"
#include "app/LevelContainer.hpp"
#include "app/PrefabsInfo.hpp"
#include "engine/core/Json.hpp"
#include "engine/core/Math.hpp"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Pellworth {

// One route to try: ground points (x, z) from the leader to beyond the finish, the gates it means
// to pass, in order, as indices into the level's gates, and the coins it goes over on purpose.
struct SolverCandidate {
    std::vector<engine::Vector2> route;
    std::vector<std::size_t> gates;
    std::vector<std::size_t> coins;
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

// What one play of a route in the game showed, read from its trace.
struct SolverPlay {
    bool won = false;
    int coins = 0;                          // coins taken on the way
    std::vector<std::size_t> gatesCounted;  // gates that changed the count, in order
};

struct LevelSolution {
    bool winnable = false;
    std::vector<engine::Vector2> route;  // the hint: the roomiest winning route not much longer than the shortest
    std::vector<std::size_t> gates;      // the gates that counted on it
    int tried = 0;
    int winning = 0;
    bool straightWins = false;
    float slack = 0.0f;   // the hint's clearance
    bool sturdy = false;  // the hint still wins moved a unit to either side
    int coins = 0;        // the most coins a winning route took
    int coinsTotal = 0;
    std::vector<engine::Vector2> coinRoute;  // the route that took them
    std::vector<std::size_t> phantom;        // gates that counted on a winning route that did not pass them
    int blindTried = 0;
    int blindWon = 0;
    // Levels with a moving obstacle: of releaseTried moments to lift the finger, how many won,
    // and the hold the hint keeps.
    int releaseTried = 0;
    int releaseWon = 0;
    int hintHold = 0;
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

    // Gate orders of at most this many gates are tried, in every order.
    static constexpr std::size_t kMaxGatesPerRoute = 5;
    // Moments of release tried over one period of a moving obstacle.
    static constexpr int kReleaseMoments = 12;
    static constexpr int kFramesPerSecond = 60;
    // Half the width of the leader car, whose sides meet what the middle of its route passes by.
    static constexpr float kCarHalfWidth = 1.1f;

    explicit LevelSolver(const ctx& context);

    // How far the middle of a planned route keeps from what is in its way: close, then roomier.
    static constexpr float kTightClearance = 1.8f;
    static constexpr float kRoomyClearance = 3.0f;
    static constexpr float kRoomiestClearance = 4.5f;

    // Every order of up to kMaxGatesPerRoute distinct gates whose arithmetic, from the start count,
    // gives the finish's count; shortest orders first.
    static std::vector<std::vector<std::size_t>> GateOrders(const Level& level);
    // The straight line first, then every gate order: each as lines straight through the gates,
    // and as routes planned around the obstacles, the finish and the gates it does not mean to take.
    // A pure function of the level, so it is the same on every run.
    static std::vector<SolverCandidate> Candidates(const Level& level, const SolverFootprints& footprints);
    // Routes through these gates that also go over coins: each coin alone, and more and more of
    // them, the nearest detour first.
    static std::vector<SolverCandidate> CoinCandidates(const Level& level, const SolverFootprints& footprints,
                                                       const std::vector<std::size_t>& gates);
    // The fixed set of naive routes the level's blind rating plays.
    static std::vector<SolverCandidate> BlindCandidates(const Level& level, int levelIndex,
                                                        const SolverFootprints& footprints);
    static float RouteLength(const Level& level, const std::vector<engine::Vector2>& route);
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
    // A run's trace read: whether it ended at FINISH, the coins it took, the gates that counted.
    static SolverPlay ReadTrace(std::string_view trace);

    LevelSolution Solve(const Level& level, int levelIndex) const;
    // Plays one route on the level at levelIndex, the finger holding still for `hold` frames at
    // its end before it lifts.
    SolverPlay Play(const std::vector<engine::Vector2>& route, int levelIndex, int hold = 0) const;
    // True when the route reaches FINISH.
    bool Wins(const std::vector<engine::Vector2>& route, int levelIndex) const;

    static engine::JsonDocument Report(int levelIndex, const LevelContainer& container, const LevelSolution& solution);

    // The --solve run mode: one JSON line per level on stdout; with writeHints each winnable level's
    // file gets the route as its hint. Returns the exit code.
    static int Run(const std::filesystem::path& contentFolder, std::optional<int> level, bool writeHints = false);

    // Sets the level file's hint route (and, for a level with a moving obstacle, its hold), keeping
    // the rest of the file as it is.
    static void WriteHint(const std::filesystem::path& levelFile, const std::vector<engine::Vector2>& route,
                          std::optional<int> hold = std::nullopt);

private:
    struct Job {
        std::vector<engine::Vector2> route;
        int hold = 0;
    };
    // Every job played on the pool, its plays in the same order.
    std::vector<SolverPlay> PlayAll(const std::vector<Job>& jobs, int levelIndex) const;

    ctx _ctx;
};

}  // namespace Pellworth
