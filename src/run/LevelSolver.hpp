// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Json.hpp"
#include "engine/core/Math.hpp"
#include "model/Level.hpp"
#include "model/LevelContainer.hpp"
#include "run/CandidatePlayer.hpp"
#include "run/RouteCandidates.hpp"
#include "run/SolverFootprints.hpp"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <vector>

namespace Pellworth {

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
    int coinHold = 0;                        // the frames its finger held still before it lifted
    bool threeStars = false;                 // a win can take every coin (a level without coins: any win)
    std::vector<std::size_t> phantom;        // gates that counted on a winning route that did not pass them
    int blindTried = 0;
    int blindWon = 0;
    // Levels with a moving obstacle: of releaseTried moments to lift the finger, how many won,
    // and the hold the hint keeps.
    int releaseTried = 0;
    int releaseWon = 0;
    int hintHold = 0;
};

// Proves a level winnable by playing its candidate routes in the real game, then judges the
// winners: the roomiest sturdy one becomes the hint, with the best moment to lift the finger on a
// level that moves, beside the coins, the phantom gates and how a player who does not think ahead
// fares.
class LevelSolver {
public:
    struct ctx {
        std::filesystem::path binary;  // the game, run headless for each candidate
        std::filesystem::path contentFolder;
        unsigned poolSize = 1;  // children at a time
        SolverFootprints footprints;
        const SolveInterruption* interruption = nullptr;
    };

    // Moments of release tried over one period of a moving obstacle.
    static constexpr int kReleaseMoments = 12;
    static constexpr int kFramesPerSecond = 60;

    explicit LevelSolver(const ctx& context);

    LevelSolution Solve(const Level& level, int levelIndex) const;

    static engine::JsonDocument Report(int levelIndex, const LevelContainer& container, const LevelSolution& solution);

    // The --solve run mode: one JSON line per level on stdout; with writeHints each winnable level's
    // file gets the route as its hint. Returns the exit code: 0, 2 for bad input or a game that
    // crashed on a route, 128 + the signal that stopped it. The levels are played by binary, the
    // game's own by default. Its children's folders go with it, and those of dead runs before it.
    static int Run(const std::filesystem::path& contentFolder, std::optional<int> level, bool writeHints = false,
                   std::filesystem::path binary = {});

    // Sets the level file's hint route (and, for a level with a moving obstacle, its hold), and its
    // coin route where a win takes every coin (removed where none is given), keeping
    // the rest of the file and its mode as they are. A symlinked level is written at the link's
    // target; a file with more than one hard link is rewritten in place, so every name of it keeps
    // seeing the same level; any other is written beside itself under a fresh name and moved over,
    // so it is never left half written.
    static void WriteHint(const std::filesystem::path& levelFile, const std::vector<engine::Vector2>& route,
                          std::optional<int> hold = std::nullopt, const std::vector<engine::Vector2>& coinRoute = {},
                          std::optional<int> coinHold = std::nullopt);

private:
    // A candidate as it was played: at the first hold that won it, or at the first hold tried.
    struct Played {
        SolverCandidate candidate;
        SolverPlay play;
        int hold = 0;
    };
    struct Winner {
        const Played* played;
        float slack;
        float length;
    };

    // The holds of the release sweep over one period of the level's moving obstacles; only a
    // lift at once when nothing moves.
    static std::vector<int> ReleaseSweep(float period);
    // Every third moment of the sweep: enough to find out whether a route can win at all.
    static std::vector<int> Probes(const std::vector<int>& sweep);

    // Plays each candidate at each probe hold.
    std::vector<Played> PlayCandidates(std::vector<SolverCandidate> candidates, const std::vector<int>& probes,
                                       int levelIndex) const;
    // Routes over coins through every gate order that won, less those already played.
    std::vector<SolverCandidate> CoinCandidates(const Level& level, const std::vector<Played>& played) const;
    // The winners, roomiest first, the shorter of two as roomy.
    std::vector<Winner> Winners(const Level& level, const std::vector<Played>& played) const;
    // The most coins a winner took, and every gate that counted on a winner that never passed it.
    void CountCoinsAndPhantoms(const Level& level, const std::vector<Winner>& winners, LevelSolution& solution) const;
    // The roomiest winner not much longer than the shortest that still wins drawn a unit to either
    // side, as a player's finger would; the roomiest when none does.
    void PickHint(const Level& level, int levelIndex, const std::vector<Winner>& winners,
                  LevelSolution& solution) const;
    // Plays the hint at every moment of the sweep and keeps the middle of the longest run that won.
    void SweepRelease(int levelIndex, const std::vector<int>& sweep, LevelSolution& solution) const;
    // How many of the naive routes of the blind rating win.
    void RateBlind(const Level& level, int levelIndex, LevelSolution& solution) const;

    SolverFootprints _footprints;
    CandidatePlayer _player;
};

}  // namespace Pellworth
