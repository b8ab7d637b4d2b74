// SPDX-License-Identifier: MIT
#include "run/LevelSolver.hpp"

#include "app/ContentFolder.hpp"
#include "engine/core/ContentError.hpp"
#include "engine/scene/Scene.hpp"
#include "run/GameApp.hpp"
#include "run/GameComponents.hpp"
#include "run/RouteMeasures.hpp"
#include "run/SolveInterruption.hpp"
#include "run/SolverScratchFolder.hpp"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <exception>
#include <fstream>
#include <iostream>
#include <iterator>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

namespace Pellworth {

namespace {

using engine::Vector2;

// The roomiest winning routes whose sideways moves are played, looking for one that still wins.
constexpr std::size_t kSturdyTries = 8;
// The longest a hint may be against the shortest winning route.
constexpr float kLongestHintToShortest = 1.5f;
// How far a hint is moved to either side to call it sturdy.
constexpr float kSturdyShift = 1.0f;

// Points in hundredths, as the candidates hold them; whole numbers stay whole.
engine::JsonDocument RouteJson(const std::vector<Vector2>& route) {
    // Rounds to two decimals and drops an empty fraction: 2.456 becomes 2.46, while 3.001 becomes
    // the integer 3 and is not written as 3.0.
    const auto tidy = [](float value) -> engine::JsonDocument {
        const double rounded = std::round(static_cast<double>(value) * 100.0) / 100.0;
        if (rounded == std::floor(rounded)) {
            return static_cast<long long>(rounded);
        }
        return rounded;
    };
    engine::JsonDocument points = engine::JsonDocument::array();
    for (const Vector2 point : route) {
        points.push_back({tidy(point.x), tidy(point.y)});
    }
    return points;
}

// The type's name from the table followed by the gate's value. A type the table does not list
// gives the value alone, so a report can still be written.
std::string GateName(const CountChangerObj& gate) {
    for (const auto& [name, type] : kChangeTypeNames) {
        if (type == gate.type) {
            return std::string(name) + " " + std::to_string(gate.value);
        }
    }
    return std::to_string(gate.value);
}

double Hundredths(double value) { return std::round(value * 100.0) / 100.0; }

}  // namespace

// The footprints are copied, while the interruption is handed on as a bare pointer that this class
// does not own. Whoever makes the solver keeps that object alive for as long as it solves.
LevelSolver::LevelSolver(const ctx& context)
    : _footprints(context.footprints),
      _player({.binary = context.binary,
               .contentFolder = context.contentFolder,
               .poolSize = context.poolSize,
               .interruption = context.interruption}) {}

// Plays the general candidates, then routes over coins built from the gate orders that won, and
// judges both lots together. The hint and its release are worked out only when something won; the
// blind rating is made for every level.
LevelSolution LevelSolver::Solve(const Level& level, int levelIndex) const {
    // On a level with a moving obstacle the moment the finger lifts matters.
    const float period = SolverFootprints::MovingPeriod(level);
    // The full sweep is kept for the hint alone. Candidates are played at the fewer probe moments,
    // since each play is a run of the game.
    const std::vector<int> sweep = ReleaseSweep(period);
    const std::vector<int> probes = Probes(sweep);

    std::vector<Played> played = PlayCandidates(RouteCandidates::Of(level, _footprints), probes, levelIndex);
    LevelSolution solution;
    // Relies on the straight route being the first candidate in the list. The coin routes are
    // appended behind it, so the front stays the same.
    solution.straightWins = !played.empty() && played.front().play.won;
    solution.coinsTotal = static_cast<int>(level.coins.size());
    if (!level.coins.empty()) {
        std::vector<Played> overCoins = PlayCandidates(CoinCandidates(level, played), probes, levelIndex);
        std::move(overCoins.begin(), overCoins.end(), std::back_inserter(played));
    }
    solution.tried = static_cast<int>(played.size());

    // Each Winner points into `played`, so from here on that vector must not grow, be reordered or
    // be moved from.
    const std::vector<Winner> winners = Winners(level, played);
    solution.winning = static_cast<int>(winners.size());
    solution.winnable = !winners.empty();
    CountCoinsAndPhantoms(level, winners, solution);
    // With no coins in the level this compares 0 with 0, which is why a win alone is enough there.
    solution.threeStars = solution.winnable && solution.coins >= solution.coinsTotal;
    if (solution.winnable) {
        // Has to come before the release sweep, which plays the route chosen here and may replace
        // its hold. It also needs at least one winner, since it falls back on the first.
        PickHint(level, levelIndex, winners, solution);
        if (period > 0.0f) {
            SweepRelease(levelIndex, sweep, solution);
        }
    }
    RateBlind(level, levelIndex, solution);
    return solution;
}

// Spreads the moments evenly over the period, given in seconds, and turns them into frames. A
// period of 2 seconds gives 0, 10, 20 and so on to 110; a twelfth step, at 120, would only meet
// the obstacle where it was at 0, so the loop stops short of it.
std::vector<int> LevelSolver::ReleaseSweep(float period) {
    if (period <= 0.0f) {
        return {0};
    }
    std::vector<int> sweep;
    for (int k = 0; k < kReleaseMoments; ++k) {
        sweep.push_back(static_cast<int>(
            std::lround(period * static_cast<float>(kFramesPerSecond * k) / static_cast<float>(kReleaseMoments))));
    }
    return sweep;
}

std::vector<int> LevelSolver::Probes(const std::vector<int>& sweep) {
    std::vector<int> probes;
    // Twelve moments give the four at places 0, 3, 6 and 9; for a period of 2 seconds these are
    // holds of 0, 30, 60 and 90 frames. A sweep of one moment gives that one, so there is always a
    // probe to play.
    for (std::size_t k = 0; k < sweep.size(); k += 3) {
        probes.push_back(sweep[k]);
    }
    return probes;
}

// Puts all plays into one batch, with the probes of a candidate side by side, and reads the
// results back by place. The play of candidate i at probe p is at i * probes.size() + p, which
// needs PlayAll to answer in the order of the jobs. With four probes, candidate 2 starts at 8.
std::vector<LevelSolver::Played> LevelSolver::PlayCandidates(std::vector<SolverCandidate> candidates,
                                                             const std::vector<int>& probes, int levelIndex) const {
    std::vector<CandidatePlayer::Job> jobs;
    for (const SolverCandidate& candidate : candidates) {
        for (const int hold : probes) {
            jobs.push_back({candidate.route, hold});
        }
    }
    const std::vector<SolverPlay> plays = _player.PlayAll(jobs, levelIndex);
    std::vector<Played> played;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        // Starts at the candidate's first probe, so one that never wins still has a play and a
        // hold to its name. The first win replaces it and ends the search, which favours the
        // shortest hold.
        std::size_t chosen = i * probes.size();
        for (std::size_t p = 0; p < probes.size(); ++p) {
            if (plays[i * probes.size() + p].won) {
                chosen = i * probes.size() + p;
                break;
            }
        }
        played.push_back({std::move(candidates[i]), plays[chosen], jobs[chosen].hold});
    }
    return played;
}

// Collects each gate order that won once, then asks for routes over coins through it. Orders are
// compared as whole lists, so the same gates in another sequence count as another order.
std::vector<SolverCandidate> LevelSolver::CoinCandidates(const Level& level, const std::vector<Played>& played) const {
    std::vector<std::vector<std::size_t>> orders;
    for (const Played& each : played) {
        if (each.play.won && std::find(orders.begin(), orders.end(), each.candidate.gates) == orders.end()) {
            orders.push_back(each.candidate.gates);
        }
    }
    std::vector<SolverCandidate> coinRoutes;
    for (const auto& gates : orders) {
        for (SolverCandidate& candidate : RouteCandidates::OverCoins(level, _footprints, gates)) {
            // Two gate orders can lead to the same points, so a route is checked against those
            // played and those already collected here. The match is exact, point by point; a route
            // that differs slightly is played too.
            const auto same = [&](const auto& other) { return other.route == candidate.route; };
            if (std::none_of(played.begin(), played.end(),
                             [&](const Played& other) { return same(other.candidate); }) &&
                std::none_of(coinRoutes.begin(), coinRoutes.end(), same)) {
                coinRoutes.push_back(std::move(candidate));
            }
        }
    }
    return coinRoutes;
}

// Room is measured against the gates that counted in the play, not those the candidate was planned
// through.
std::vector<LevelSolver::Winner> LevelSolver::Winners(const Level& level, const std::vector<Played>& played) const {
    std::vector<Winner> winners;
    for (const Played& each : played) {
        if (each.play.won) {
            winners.push_back({&each,
                               RouteMeasures::Slack(level, _footprints, each.candidate.route, each.play.gatesCounted),
                               RouteMeasures::Length(level, each.candidate.route)});
        }
    }
    // Comparing slack for equality first keeps this a strict ordering. Being stable, the sort
    // leaves winners equal in both measures in the order they were played.
    std::stable_sort(winners.begin(), winners.end(), [](const Winner& a, const Winner& b) {
        return a.slack != b.slack ? a.slack > b.slack : a.length < b.length;
    });
    return winners;
}

// Depends on the winners being sorted by room. The count starts at 0 and only a higher one
// replaces it, so when no winner took a coin the coin route stays empty.
void LevelSolver::CountCoinsAndPhantoms(const Level& level, const std::vector<Winner>& winners,
                                        LevelSolution& solution) const {
    for (const Winner& winner : winners) {
        const Played& each = *winner.played;
        // The roomier of two routes that took as many coins shows them.
        if (each.play.coins > solution.coins) {
            solution.coins = each.play.coins;
            solution.coinRoute = each.candidate.route;
            solution.coinHold = each.hold;
        }
        for (const std::size_t gate :
             RouteMeasures::Phantoms(level, _footprints, each.candidate.route, each.play.gatesCounted)) {
            // Several winners can show the same phantom gate; it is listed once, and the sort at
            // the end puts the gates in index order whichever winner showed them first.
            if (std::find(solution.phantom.begin(), solution.phantom.end(), gate) == solution.phantom.end()) {
                solution.phantom.push_back(gate);
            }
        }
    }
    std::sort(solution.phantom.begin(), solution.phantom.end());
}

void LevelSolver::PickHint(const Level& level, int levelIndex, const std::vector<Winner>& winners,
                           LevelSolution& solution) const {
    // A hint is drawn and driven in front of the player: room does not buy any length of detour.
    float shortest = std::numeric_limits<float>::infinity();
    for (const Winner& winner : winners) {
        shortest = std::min(shortest, winner.length);
    }
    // With a shortest winner of 20, winners up to 30 stay. The shortest always passes its own
    // limit, so this list is never empty when there is a winner, and copying keeps it sorted by
    // room.
    std::vector<Winner> hints;
    std::copy_if(winners.begin(), winners.end(), std::back_inserter(hints),
                 [&](const Winner& winner) { return winner.length <= shortest * kLongestHintToShortest; });
    const std::size_t tries = std::min(kSturdyTries, hints.size());
    std::vector<CandidatePlayer::Job> jobs;
    for (std::size_t i = 0; i < tries; ++i) {
        // Two jobs for each hint, the negative side first, so hint i is answered at 2 * i and 2 *
        // i + 1; hint 3 has plays 6 and 7. Both use the hold the route won with, so that only the
        // shift differs.
        for (const float side : {-kSturdyShift, kSturdyShift}) {
            jobs.push_back(
                {RouteMeasures::Shifted(level, hints[i].played->candidate.route, side), hints[i].played->hold});
        }
    }
    const std::vector<SolverPlay> shifted = _player.PlayAll(jobs, levelIndex);
    // Stays the choice when no tried hint wins on both sides, and `sturdy` then stays false. As
    // the hints are sorted by room, the first to pass below is the roomiest that does.
    const Winner* hint = &hints.front();
    for (std::size_t i = 0; i < tries; ++i) {
        if (shifted[2 * i].won && shifted[2 * i + 1].won) {
            hint = &hints[i];
            solution.sturdy = true;
            break;
        }
    }
    solution.route = hint->played->candidate.route;
    solution.gates = hint->played->play.gatesCounted;
    solution.slack = hint->slack;
    // The hold of the probe that won. On a level that moves, the release sweep can put a better
    // one in its place.
    solution.hintHold = hint->played->hold;
}

// Works on the route PickHint left in the solution. A moment in the middle of a run of wins leaves
// the player room to lift the finger a little early or late.
void LevelSolver::SweepRelease(int levelIndex, const std::vector<int>& sweep, LevelSolution& solution) const {
    std::vector<CandidatePlayer::Job> moments;
    for (const int hold : sweep) {
        moments.push_back({solution.route, hold});
    }
    const std::vector<SolverPlay> released = _player.PlayAll(moments, levelIndex);
    solution.releaseTried = static_cast<int>(released.size());
    // The middle of the longest run of winning moments.
    std::size_t bestStart = 0;
    std::size_t bestLength = 0;
    // Moves on by whole runs: a losing moment is stepped over, and after a run the search goes on
    // at the moment that ended it.
    for (std::size_t start = 0; start < released.size();) {
        if (!released[start].won) {
            ++start;
            continue;
        }
        std::size_t end = start;
        while (end < released.size() && released[end].won) {
            ++end;
        }
        solution.releaseWon += static_cast<int>(end - start);
        // Only a longer run replaces the best, so the earlier of two equal ones is kept.
        if (end - start > bestLength) {
            bestLength = end - start;
            bestStart = start;
        }
        start = end;
    }
    if (bestLength > 0) {
        // A run of 5 from place 2 gives 2 + 4 / 2 = 4, its exact middle; a run of 4 from there
        // gives 2 + 3 / 2 = 3, the earlier of its two middle places. Without a win the hold from
        // PickHint stands.
        solution.hintHold = sweep[bestStart + (bestLength - 1) / 2];
    }
}

// Every blind route is played with a hold of 0, even on a level that moves: this player does not
// wait for the right moment.
void LevelSolver::RateBlind(const Level& level, int levelIndex, LevelSolution& solution) const {
    std::vector<CandidatePlayer::Job> blind;
    for (const SolverCandidate& candidate : RouteCandidates::Blind(level, levelIndex, _footprints)) {
        blind.push_back({candidate.route, 0});
    }
    const std::vector<SolverPlay> plays = _player.PlayAll(blind, levelIndex);
    solution.blindTried = static_cast<int>(plays.size());
    solution.blindWon =
        static_cast<int>(std::count_if(plays.begin(), plays.end(), [](const SolverPlay& p) { return p.won; }));
}

engine::JsonDocument LevelSolver::Report(int levelIndex, const LevelContainer& container,
                                         const LevelSolution& solution) {
    engine::JsonDocument gates = engine::JsonDocument::array();
    for (const std::size_t gate : solution.gates) {
        // The solution holds gates as places in `countChangers`, so the container must be that of
        // the level solved; `at` throws on a place beyond its end.
        gates.push_back(GateName(*container.countChangers.at(gate)));
    }
    engine::JsonDocument phantom = engine::JsonDocument::array();
    for (const std::size_t gate : solution.phantom) {
        phantom.push_back({{"index", gate}, {"gate", GateName(*container.countChangers.at(gate))}});
    }
    // A share to three decimals: 2 won of 3 tried gives 0.667. With nothing tried it gives 0 and
    // avoids dividing by zero.
    const auto share = [](int won, int tried) { return tried > 0 ? std::round(1000.0 * won / tried) / 1000.0 : 0.0; };
    engine::JsonDocument report;
    report["level"] = levelIndex;
    report["file"] = container.file;
    report["winnable"] = solution.winnable;
    report["route"] = RouteJson(solution.route);
    report["gates"] = std::move(gates);
    report["tried"] = solution.tried;
    report["winning"] = solution.winning;
    report["straightWins"] = solution.straightWins;
    // An unwinnable level gets an empty value here, so that it can't be mistaken for a hint with a
    // clearance of 0.
    report["slack"] = solution.winnable ? engine::JsonDocument(Hundredths(solution.slack)) : engine::JsonDocument();
    report["sturdy"] = solution.sturdy;
    report["coins"] = solution.coins;
    report["coinsTotal"] = solution.coinsTotal;
    report["coinRoute"] = RouteJson(solution.coinRoute);
    report["threeStars"] = solution.threeStars;
    report["phantom"] = std::move(phantom);
    report["blind"] = {{"share", share(solution.blindWon, solution.blindTried)},
                       {"won", solution.blindWon},
                       {"tried", solution.blindTried}};
    // Empty unless the sweep ran, so for a level where nothing moves and for one that was not won.
    report["release"] = solution.releaseTried > 0
                            ? engine::JsonDocument{{"share", share(solution.releaseWon, solution.releaseTried)},
                                                   {"won", solution.releaseWon},
                                                   {"tried", solution.releaseTried}}
                            : engine::JsonDocument();
    report["hintHold"] = solution.hintHold;
    return report;
}

void LevelSolver::WriteHint(const std::filesystem::path& levelFile, const std::vector<Vector2>& route,
                            std::optional<int> hold, const std::vector<Vector2>& coinRoute,
                            std::optional<int> coinHold) {
    const auto fail = [&](const std::filesystem::path& file, int error) {
        throw std::runtime_error("cannot write the hint into " + file.string() + ": " + std::strerror(error));
    };
    // The link stays a link; the level it points at gets the hint.
    std::error_code resolveError;
    // Resolved up front because the rename further down would otherwise replace the link itself
    // with a plain file.
    const std::filesystem::path target = std::filesystem::is_symlink(levelFile, resolveError)
                                             ? std::filesystem::canonical(levelFile, resolveError)
                                             : levelFile;
    if (resolveError) {
        fail(levelFile, resolveError.value());
    }
    engine::JsonDocument level = engine::Json::Parse(engine::Json::ReadFile(target));
    // The file is parsed and changed key by key, so whatever else the level holds goes back out
    // with it.
    level["hintRoute"] = RouteJson(route);
    if (hold) {
        level["hintHold"] = *hold;
    }
    // A route that no longer takes every coin is not kept as if it did.
    level.erase("coinRoute");
    level.erase("coinHold");
    if (!coinRoute.empty()) {
        level["coinRoute"] = RouteJson(coinRoute);
        if (coinHold) {
            level["coinHold"] = *coinHold;
        }
    }
    const std::string text = level.dump(2) + '\n';
    struct stat status {};
    // Read before anything is written: the link count picks the way to write, and the mode is
    // given to the new file.
    if (::stat(target.c_str(), &status) != 0) {
        fail(target, errno);
    }
    // Owns the descriptor from the call on and closes it on success and on failure alike, so
    // callers must not close it again. A short write goes on from where it stopped, and one broken
    // off by a signal is repeated.
    const auto writeAll = [&](int fd, const std::filesystem::path& file) {
        for (std::size_t done = 0; done < text.size();) {
            const ssize_t wrote = ::write(fd, text.data() + done, text.size() - done);
            if (wrote < 0 && errno == EINTR) {
                continue;
            }
            if (wrote < 0) {
                // Kept aside because the close that follows may set errno anew and hide the real
                // cause.
                const int error = errno;
                ::close(fd);
                fail(file, error);
            }
            done += static_cast<std::size_t>(wrote);
        }
        // Waits for the text to reach the disk, so that in the rename case the new file is
        // complete before it takes over the name.
        if (::fsync(fd) != 0) {
            const int error = errno;
            ::close(fd);
            fail(file, error);
        }
        if (::close(fd) != 0) {
            fail(file, errno);
        }
    };
    // A rename would give only this name the new file and leave the other names on the old one, so
    // the shared file is written directly.
    if (status.st_nlink > 1) {
        const int fd = ::open(target.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) {
            fail(target, errno);
        }
        writeAll(fd, target);
        return;
    }
    // A name no one else holds, made here and never through a link, then moved over the file.
    std::string written = target.string() + ".XXXXXX";
    // Fills in the X's within `written`, which is the file's real name from here on. It lies in
    // the target's own folder, so the rename stays on one file system.
    const int fd = ::mkostemp(written.data(), O_CLOEXEC);
    if (fd < 0) {
        fail(target, errno);
    }
    // Whatever fails from here on, the temporary file is removed and the error passed to the
    // caller; the level file is untouched until the rename succeeds.
    try {
        // mkostemp makes the file readable and writable by its owner only, so the level's mode is
        // copied over. The mask drops the file type bits from st_mode and keeps the permission
        // bits.
        if (::fchmod(fd, status.st_mode & 07777) != 0) {
            const int error = errno;
            ::close(fd);
            fail(written, error);
        }
        writeAll(fd, written);
        if (::rename(written.c_str(), target.c_str()) != 0) {
            fail(target, errno);
        }
    } catch (...) {
        ::unlink(written.c_str());
        throw;
    }
}

// Loads the content once, then solves, reports and, if asked, writes the hint level by level. The
// first level that can't be played ends the run, with the lines and hints before it already out.
int LevelSolver::Run(const std::filesystem::path& contentFolder, std::optional<int> level, bool writeHints,
                     std::filesystem::path binary) {
    std::vector<std::shared_ptr<const LevelContainer>> levels;
    SolverFootprints footprints;
    {
        // The scene is needed for loading alone and ends with this block. The levels are held by
        // shared pointers and the footprints by value, so both outlast it.
        engine::Scene scene;
        RegisterGameComponents(scene.componentRegistry());
        try {
            const auto prefabs = ContentFolder::Load(contentFolder, scene).prefabs;
            levels = prefabs->levels;
            footprints = SolverFootprints::Of(*prefabs);
        } catch (const engine::ContentError& error) {
            std::cerr << "convoy: " << error.what() << '\n';
            return GameApp::kExitBadInput;
        }
    }
    const int count = static_cast<int>(levels.size());
    // Levels count from 0: with 30 of them, 29 is the last accepted.
    if (level && (*level < 0 || *level >= count)) {
        std::cerr << "convoy: --level " << *level << " is out of range: expected a level from 0 to " << count - 1
                  << '\n';
        return GameApp::kExitBadInput;
    }
    if (binary.empty()) {
        std::error_code error;
        // On Linux this link names the running program, so the levels are played by the same build
        // that judges them.
        binary = std::filesystem::read_symlink("/proc/self/exe", error);
        if (error) {
            std::cerr << "convoy: cannot find the game's own binary to play the levels with: " << error.message()
                      << '\n';
            return GameApp::kExitBadInput;
        }
    }
    // Killed runs leave their children's folders behind; nothing else would ever clear them.
    SolverScratchFolder::RemoveStale(SolverScratchFolder::Root());
    // Declared ahead of the solver, which keeps its address, so that it is destroyed after it.
    const SolveInterruption interruption;
    const LevelSolver solver(ctx{.binary = binary,
                                 .contentFolder = contentFolder,
                                 .poolSize = std::thread::hardware_concurrency(),
                                 .footprints = footprints,
                                 .interruption = &interruption});
    // With --level 5 this runs from 5 up to 6 and so once; without it, over every level.
    for (int index = level.value_or(0); index < (level ? *level + 1 : count); ++index) {
        const LevelContainer& container = *levels[static_cast<std::size_t>(index)];
        try {
            const LevelSolution solution = solver.Solve(Level(container), index);
            // Checked before the solution is used: plays cut short by a signal would count as
            // losses, so nothing is printed or written from them.
            interruption.ThrowIfInterrupted();
            // endl flushes, so a reader on a pipe gets each level as it is done and keeps it if
            // the run stops later.
            std::cout << Report(index, container, solution).dump() << std::endl;
            if (writeHints && solution.winnable) {
                // Only a level whose release was swept has holds worth keeping; for the others
                // WriteHint is given none.
                const bool moves = solution.releaseTried > 0;
                // Needs coins in the level as well, since a level without any counts as three
                // stars on a win alone. An empty route makes WriteHint drop the coin route from an
                // earlier run.
                const bool coinRoute = solution.threeStars && solution.coinsTotal > 0;
                WriteHint(contentFolder / container.file, solution.route,
                          moves ? std::optional<int>(solution.hintHold) : std::nullopt,
                          coinRoute ? solution.coinRoute : std::vector<Vector2>{},
                          coinRoute && moves ? std::optional<int>(solution.coinHold) : std::nullopt);
            }
        } catch (const SolveInterruption::Interrupted& stopped) {
            // A stop by signal gets the signal's own exit code and no message, unlike the failures
            // handled below.
            return SolveInterruption::ExitCode(stopped.signal());
        } catch (const std::exception& failure) {
            std::cerr << "convoy: level " << index << " (" << container.file
                      << ") could not be played: " << failure.what() << '\n';
            return GameApp::kExitBadInput;
        }
    }
    // Catches a signal that came after the last check in the loop, say while a hint was being
    // written, so the run does not end as a success.
    if (interruption.signal() != 0) {
        return SolveInterruption::ExitCode(interruption.signal());
    }
    return GameApp::kExitSuccess;
}

}  // namespace Pellworth
