// SPDX-License-Identifier: MIT
// The --solve run mode through the real binary: it plays the levels it rates in the game itself.

#include "engine/core/Json.hpp"
#include "engine/platform/TempFolder.hpp"
#include "run/BlindRoutes.hpp"
#include "support/ContentCopy.hpp"
#include "support/GameProcess.hpp"
#include "support/HeadlessGame.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// Runs the game binary in its solving mode on small levels written into content copies, and checks
// the JSON reports it prints, the files it changes, its exit codes and its error text. Most tests
// edit a copy, pass it to Solve and compare the parsed report with the geometry they wrote. One
// test plays the gate level by a scripted stroke instead, to check the trace event behind the
// count. The last test spawns the binary directly, because it needs the process id to send signals
// and a temporary folder of its own, given through the environment that is declared here.
extern char** environ;

namespace Pellworth::test {
namespace {

using engine::test::TempFolder;

// The exit code starts at -1, so a result that was never filled in cannot pass for success. Each
// entry in lines is one parsed line of standard output, in the order printed, while errors holds
// standard error as plain text.
struct SolveResult {
    int exitCode = -1;
    std::vector<engine::JsonDocument> lines;
    std::string errors;
};

// Takes the arguments by value so it can put --solve in front of them. Standard output is parsed
// line by line as JSON, so any other text printed there would break the tests; messages belong on
// standard error. A run that prints nothing gives an empty list, which the refusal tests rely on.
SolveResult Solve(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "--solve");
    const GameProcess::Result run = GameProcess().Run(arguments);
    SolveResult result;
    result.exitCode = run.exitCode;
    result.errors = run.err;
    std::istringstream out(run.out);
    for (std::string line; std::getline(out, line);) {
        result.lines.push_back(engine::Json::Parse(line));
    }
    return result;
}

// A small level written into the copy's first file: home at the bottom, the finish at the top,
// one +2 gate off the straight line, a coin on the way to it and one far out on the other side.
void WriteGateLevel(const ContentCopy& content) {
    content.Edit("levels/level01.json", [](engine::JsonDocument& level) {
        level["startCarCount"] = 1;
        level["needCarCount"] = 3;
        level["homePosition"] = {0, 0, -5};
        level["finishPosition"] = {0, 0, 55};
        // The numbers force the detour: one car plus 2 makes exactly the three needed, and the
        // gate at x = -7 lies off the straight run along x = 0. Moving the gate or changing a
        // count also changes what the tests expect for gates, straightWins and the blind share.
        level["countChangers"] = engine::JsonDocument::array(
            {{{"position", {-7, 0, 20}}, {"rotation", {0, 0, 0, 1}}, {"type", "plus"}, {"value", 2}}});
        level["obstacles"] = engine::JsonDocument::array();
        // The first coin lies 10 units behind the gate on the same x, so a route through the gate
        // can take it easily. The second is 18 units across from it and only 10 further on, which
        // is why the tests ask for at least one coin rather than both.
        level["coinObjects"] = engine::JsonDocument::array({{{"position", {-7, 0, 30}}}, {{"position", {11, 0, 40}}}});
        // Without the shipped hint, a hintRoute found in the file after a run can only have been
        // written by that run.
        level.erase("hintRoute");
    });
}

// The gate off the straight line must be taken; the report rates the winning route as a player feels it.
TEST(SolverRun, RatesASmallLevelWinnableWithItsRoomCoinsAndBlindShare) {
    const ContentCopy content;
    WriteGateLevel(content);
    const auto result = Solve({"--content", content.path().string(), "--level", "0"});
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    ASSERT_EQ(result.lines.size(), 1u);
    const auto& report = result.lines.front();
    EXPECT_EQ(report["level"], 0);
    EXPECT_EQ(report["file"], "levels/level01.json");
    EXPECT_EQ(report["winnable"], true) << report.dump();
    EXPECT_GE(report["route"].size(), 2u);
    EXPECT_EQ(report["gates"], engine::JsonDocument::array({"plus 2"})) << report.dump();
    EXPECT_GE(report["winning"].get<int>(), 1);
    EXPECT_LE(report["winning"].get<int>(), report["tried"].get<int>());
    EXPECT_EQ(report["straightWins"], false) << "the gate stands off the straight line";
    // Nothing but the field's edge and the finish is near: the hint keeps a car's width and more.
    EXPECT_GT(report["slack"].get<double>(), 1.0) << report.dump();
    EXPECT_EQ(report["sturdy"], true);
    EXPECT_EQ(report["coinsTotal"], 2);
    EXPECT_GE(report["coins"].get<int>(), 1) << "the coin beside the gate is on the way";
    EXPECT_GE(report["coinRoute"].size(), 2u);
    EXPECT_EQ(report["phantom"], engine::JsonDocument::array());
    EXPECT_EQ(report["blind"]["tried"], static_cast<int>(BlindRoutes::kCount));
    EXPECT_GT(report["blind"]["share"].get<double>(), 0.0) << "some tours take the one gate";
    EXPECT_LT(report["blind"]["share"].get<double>(), 1.0) << "the straight scribbles miss it";
    EXPECT_TRUE(report["release"].is_null()) << "nothing moves";
    EXPECT_EQ(report["hintHold"], 0);

    // The blind set is the same on every run.
    const auto again = Solve({"--content", content.path().string(), "--level", "0"});
    ASSERT_EQ(again.lines.size(), 1u) << again.errors;
    EXPECT_EQ(again.lines.front()["blind"], report["blind"]);
    // The chosen route has to repeat as well as the blind set, or writing hints twice could change
    // a level that nobody edited.
    EXPECT_EQ(again.lines.front()["route"], report["route"]);
}

// A block going to and fro across the straight line: the moment of release is swept over one period.
TEST(SolverRun, SweepsTheMomentOfReleaseOnALevelWithAMovingObstacle) {
    const ContentCopy content;
    content.Edit("levels/level01.json", [](engine::JsonDocument& level) {
        // Two cars start and two are needed, with no gates to change the count, so only the block
        // decides whether a route wins.
        level["startCarCount"] = 2;
        level["needCarCount"] = 2;
        level["homePosition"] = {0, 0, -5};
        level["finishPosition"] = {0, 0, 55};
        level["countChangers"] = engine::JsonDocument::array();
        level["coinObjects"] = engine::JsonDocument::array();
        // The block travels from x = -8 to x = 8 at z = 25, so it crosses the straight line at x =
        // 0 on the way there and on the way back.
        level["obstacles"] = engine::JsonDocument::array({{{"position", {-8, 0, 25}},
                                                           {"rotation", {0, 0, 0, 1}},
                                                           {"type", "barierBeton"},
                                                           {"move", {{"to", {8, 0, 25}}, {"period", 2}}}}});
        level.erase("hintRoute");
    });
    const auto result = Solve({"--content", content.path().string(), "--level", "0", "--write-hints"});
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    ASSERT_EQ(result.lines.size(), 1u);
    const auto& report = result.lines.front();
    ASSERT_EQ(report["winnable"], true) << report.dump();
    ASSERT_TRUE(report["release"].is_object()) << report.dump();
    EXPECT_EQ(report["release"]["tried"], 12);
    EXPECT_GE(report["release"]["won"].get<int>(), 1) << report.dump();
    EXPECT_LE(report["release"]["won"].get<int>(), 12);
    const int hold = report["hintHold"].get<int>();
    EXPECT_GE(hold, 0);
    // The hold is counted in frames, 60 to the second: a period of 2 seconds is 120 frames, so
    // valid holds run from 0 to 119. Waiting 120 would meet the block where a hold of 0 does.
    EXPECT_LT(hold, 2 * 60) << "within one period of two seconds";
    const auto level = engine::Json::Parse(TempFolder::ReadFile(content.path() / "levels/level01.json"));
    EXPECT_EQ(level["hintRoute"], report["route"]);
    // A level with a moving block stores the hold beside the route, since the route alone does not
    // say when to set off.
    EXPECT_EQ(level["hintHold"], hold);
}

// The trace tells each gate that changes the count, as the solver reads it.
TEST(SolverRun, TheTraceTellsEachGateThatCounts) {
    const ContentCopy content;
    WriteGateLevel(content);
    const HeadlessGame game;
    game.SaveProgress(R"({"level":0,"levelCounter":0,"coins":0})");
    const auto result = game.Run(R"({"steps": [
        {"until": {"state": "START", "max_frames": 5}}, {"tap": true},
        {"stroke": {"from": "leader", "world": [[-7, 17], [-7, 23], [0, 55], [0, 60]]}},
        {"until": {"state": "FINISH", "max_frames": 3000}}]})",
                                 content.path());
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    const auto gates = result.Events("gate");
    // A single event is expected although the group has three cars by the end: the gate counts
    // once, not once for each car.
    ASSERT_EQ(gates.size(), 1u);
    EXPECT_EQ(gates[0]["index"], 0);
    EXPECT_EQ(gates[0]["type"], "plus");
    EXPECT_EQ(gates[0]["value"], 2);
    // The count is the one after the gate has worked: 1 + 2 = 3.
    EXPECT_EQ(gates[0]["count"], 3);
}

// The hint is the route the report names, written into the level's own file and nothing else.
TEST(SolverRun, WritesTheWinningRouteAsTheLevelsHint) {
    const ContentCopy content;
    WriteGateLevel(content);
    // Read before the solver runs, so the comparison at the end shows that a neighbouring level
    // kept its exact bytes.
    const std::string before = TempFolder::ReadFile(content.path() / "levels/level02.json");
    const auto result = Solve({"--content", content.path().string(), "--level", "0", "--write-hints"});
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    ASSERT_EQ(result.lines.size(), 1u);
    const auto level = engine::Json::Parse(TempFolder::ReadFile(content.path() / "levels/level01.json"));
    EXPECT_EQ(level["hintRoute"], result.lines.front()["route"]);
    EXPECT_EQ(level["needCarCount"], 3) << "the rest of the file stays";
    EXPECT_FALSE(level.contains("hintHold")) << "nothing moves, so nothing to hold for";
    EXPECT_EQ(TempFolder::ReadFile(content.path() / "levels/level02.json"), before);
}

TEST(SolverRun, RatesALevelNoGateCanWinNotWinnable) {
    const ContentCopy content;
    // One plus gate and one car: three or five cars are reachable, seven are not.
    content.Edit("levels/level01.json", [](engine::JsonDocument& level) {
        level["startCarCount"] = 1;
        level["needCarCount"] = 7;
        level["countChangers"] = engine::JsonDocument::array(
            {{{"position", {0, 0, 20}}, {"rotation", {0, 0, 0, 1}}, {"type", "plus"}, {"value", 2}}});
    });
    const auto result = Solve({"--content", content.path().string(), "--level", "0"});
    // A level that cannot be won is a finding, not a failure: the run still exits with 0 and
    // prints a full report, with an empty array as its route.
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    ASSERT_EQ(result.lines.size(), 1u);
    const auto& report = result.lines.front();
    EXPECT_EQ(report["winnable"], false) << report.dump();
    EXPECT_EQ(report["winning"], 0);
    EXPECT_GT(report["tried"].get<int>(), 0);
    EXPECT_EQ(report["route"], engine::JsonDocument::array());
    EXPECT_EQ(report["straightWins"], false);
}

TEST(SolverRun, RefusesALevelOutsideTheCatalogue) {
    // Two numbers past the end, one below the start and one word that is no number: all must end
    // in the same refusal, with exit code 2 and no report.
    for (const char* level : {"50", "99", "-1", "two"}) {
        SCOPED_TRACE(level);
        const auto result = Solve({"--content", CONVOY_SOURCE_CONTENT_DIR, "--level", level});
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_TRUE(result.lines.empty());
        EXPECT_NE(result.errors.find("--level"), std::string::npos) << result.errors;
    }
    const auto result = Solve({"--content", CONVOY_SOURCE_CONTENT_DIR, "--level", "50"});
    EXPECT_NE(result.errors.find("from 0 to 49"), std::string::npos) << result.errors;
    // One newline in the whole error output means the refusal is a single line.
    EXPECT_EQ(std::count(result.errors.begin(), result.errors.end(), '\n'), 1) << result.errors;
}

TEST(SolverRun, RefusesContentItCannotRead) {
    const ContentCopy content;
    content.Write("levels/level01.json", "{ not json");
    // No level is named here, so the run covers the whole catalogue; the broken file must stop it
    // before any report is printed.
    const auto result = Solve({"--content", content.path().string()});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_TRUE(result.lines.empty());
    EXPECT_NE(result.errors.find("level01.json"), std::string::npos) << result.errors;
}

// Lists only the direct children of root. The names are sorted because directory iteration has no
// fixed order, and the stop test compares the whole list.
std::vector<std::string> SolverFolders(const std::filesystem::path& root) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(root)) {
        if (entry.path().filename().string().starts_with("convoy-solve-")) {
            names.push_back(entry.path().filename().string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Stopped at the terminal or by a session that ends, the solver takes its children and their
// folders with it, and a dead run's folders are gone from the start.
TEST(SolverRun, AStoppedRunLeavesNoFolderOfItsOwnAndClearsADeadRuns) {
    const ContentCopy content;
    WriteGateLevel(content);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(::strsignal(signal));
        const TempFolder tmp;
        // The child exits at once and is reaped below, which yields a process id that belonged to
        // a real process and is now dead. It leaves through _exit so that the copied test runner's
        // exit handlers and buffered output do not run twice.
        const pid_t gone = ::fork();
        ASSERT_GE(gone, 0);
        if (gone == 0) {
            ::_exit(0);
        }
        ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
        const std::string dead = "convoy-solve-" + std::to_string(gone) + "-aB3dE9";
        // This folder carries the test's own process id, which stays alive throughout, so the
        // solver must leave it alone.
        const std::string live = "convoy-solve-" + std::to_string(::getpid()) + "-Qx81Zt";
        // The inner data folder makes the dead run's folder non-empty, so clearing it takes a
        // recursive removal.
        std::filesystem::create_directories(tmp / dead / "data");
        std::filesystem::create_directories(tmp / live / "data");

        std::vector<std::string> environment = {"TMPDIR=" + tmp.path().string()};
        for (char** each = environ; *each != nullptr; ++each) {
            // The inherited TMPDIR is dropped, because with two entries of the same name it would
            // be unclear which one the solver reads.
            if (!std::string_view(*each).starts_with("TMPDIR=")) {
                environment.emplace_back(*each);
            }
        }
        // These pointers lead into the strings of environment, so that vector must not grow or go
        // away before the spawn. The same holds for argv and arguments, and both arrays must end
        // in a null pointer.
        std::vector<char*> envp;
        for (std::string& each : environment) {
            envp.push_back(each.data());
        }
        envp.push_back(nullptr);
        std::vector<std::string> arguments = {CONVOY_BINARY,           "--solve", "--content",
                                              content.path().string(), "--level", "0"};
        std::vector<char*> argv;
        for (std::string& each : arguments) {
            argv.push_back(each.data());
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        pid_t solver = 0;
        // posix_spawn returns the error number itself rather than -1, so 0 is the only success.
        ASSERT_EQ(posix_spawn(&solver, CONVOY_BINARY, &actions, nullptr, argv.data(), envp.data()), 0);
        posix_spawn_file_actions_destroy(&actions);

        // Stopped once its children are playing, the dead run's folder already gone.
        std::vector<std::string> seen;
        // Looks every 5 ms, up to 6000 times, so it waits about 30 seconds at most. The live
        // folder accounts for one of the two names and the dead one is taken out, so the second
        // name shows that the solver has made a folder of its own.
        for (int look = 0; look < 6000 && seen.size() < 2; ++look) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            seen = SolverFolders(tmp.path());
            std::erase(seen, dead);
        }
        // Taken before the signal is sent, so a missing dead folder is credited to the start of
        // the run and not to the clean-up on stopping.
        const std::vector<std::string> beforeStop = SolverFolders(tmp.path());
        ::kill(solver, signal);
        int status = 0;
        ASSERT_EQ(::waitpid(solver, &status, 0), solver);
        // Checked only after waitpid, so a failure here does not leave a solver running behind the
        // test.
        ASSERT_GE(seen.size(), 2u) << "no child of the solver was ever seen playing";
        EXPECT_EQ(std::count(beforeStop.begin(), beforeStop.end(), dead), 0) << "the dead run's folder stayed";
        ASSERT_TRUE(WIFEXITED(status)) << "killed outright by the signal";
        // The solver must catch the signal and exit by itself with the shell's usual code: 130 for
        // SIGINT (2), 143 for SIGTERM (15) and 129 for SIGHUP (1).
        EXPECT_EQ(WEXITSTATUS(status), 128 + signal);
        EXPECT_EQ(SolverFolders(tmp.path()), std::vector<std::string>{live}) << "only the live run's folder stays";
    }
}

}  // namespace
}  // namespace Pellworth::test
