// SPDX-License-Identifier: MIT
#include "run/CandidatePlayer.hpp"

#include "run/FakeGameBinary.hpp"
#include "run/SolverScratchFolder.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace Pellworth {
namespace {

// Checks how candidate routes become results: trace text is read into a SolverPlay, child
// processes are started in place of the game, and scratch folders are named, cleared and removed.
// For the process tests a FakeGameBinary writes a shell script, its path goes to a CandidatePlayer
// as the binary, and Play or PlayAll runs it. The outcome is then either a SolverPlay or an
// exception. The tests hold these two apart: a game that ran to its end is a win or a loss, judged
// by trace and exit code together, while one that never started or died throws.
TEST(CandidatePlayer, ATraceGivesTheWinTheCoinsTakenAndTheGatesThatCounted) {
    const SolverPlay play = CandidatePlayer::ReadTrace(
        R"({"frame":1,"event":"coins","value":0})"
        "\n"
        R"({"frame":90,"event":"gate","index":0,"type":"plus","value":1,"count":2})"
        "\n"
        R"({"frame":95,"event":"coins","value":10})"
        "\nnot a line of JSON\n"
        R"({"frame":130,"event":"gate","index":1,"type":"multiply","value":2,"count":4})"
        "\n"
        R"({"frame":200,"event":"end","state":"FINISH","levelIndex":0,"carsCount":4,"coins":10})"
        "\n");
    // The win comes from the end event's FINISH state. The coins value in the trace goes from 0 to
    // 10 while the result is 1, so play.coins is not the raw value.
    EXPECT_TRUE(play.won);
    EXPECT_EQ(play.coins, 1);
    // Gate 1 and the end event come after the line that is not JSON, so that line has to be
    // skipped without ending the reading.
    EXPECT_EQ(play.gatesCounted, (std::vector<std::size_t>{0, 1}));
    EXPECT_FALSE(CandidatePlayer::ReadTrace(R"({"frame":9,"event":"end","state":"GAMEOVER"})").won);
    EXPECT_FALSE(CandidatePlayer::ReadTrace("").won) << "a run that left no trace did not win";
}

// Were a child that never started counted as a loss, every level would be rated unwinnable.
TEST(CandidatePlayer, AGameThatCannotStartIsAnErrorNotALoss) {
    // There are three jobs for a pool of two, so the failure to start has to come out of a pool
    // with more work than places.
    const CandidatePlayer player({.binary = "/nonexistent/convoy", .contentFolder = "content", .poolSize = 2});
    const std::vector<CandidatePlayer::Job> jobs(3, {.route = {{0.0f, 50.0f}, {0.0f, 55.0f}}, .hold = 0});
    try {
        player.PlayAll(jobs, 0);
        ADD_FAILURE() << "the plays were counted";
    } catch (const std::system_error& error) {
        // Only std::system_error is caught here; an exception of another type would leave the test
        // body and fail it. The message has to carry the path that was tried.
        EXPECT_NE(std::string(error.what()).find("cannot start /nonexistent/convoy"), std::string::npos)
            << error.what();
    }
}

// A game that crashes on a route has not lost it: a level rated unwinnable that way would be a lie.
TEST(CandidatePlayer, AGameThatDiesIsAnErrorNamingTheRouteAndHowItDied) {
    // Both scripts write a single end event to the file named by $TRACE; the cases add the exit
    // code or the signal that follows it.
    const std::string finish = R"(echo '{"frame":200,"event":"end","state":"FINISH"}' >"$TRACE")";
    const std::string lost = R"(echo '{"frame":200,"event":"end","state":"GAMEOVER"}' >"$TRACE")";
    struct Case {
        const char* name;
        std::string body;
        std::optional<bool> won;  // none: the play is an error
        const char* told;         // what the error says
    };
    // Neither trace nor exit code decides alone. FINISH with exit 0 is a win, FINISH with exit 3
    // is a loss, and FINISH followed by a segfault is an error. Exit code 134 is 128 + 6, the way
    // a shell reports a command killed by signal 6, so it counts as a death and not as a lost
    // game.
    const Case cases[] = {
        {"killed by an abort", "kill -ABRT $$", std::nullopt, "killed by signal 6 (Aborted)"},
        {"killed by a segfault", finish + "\nkill -SEGV $$", std::nullopt, "killed by signal 11"},
        {"an abort the shell passes on", "echo 'double free or corruption (out)' >&2\nexit 134", std::nullopt,
         "exited with code 134 playing the route [[0,50],[0.25,55]] held 7 frames: double free or corruption (out)"},
        {"bad input", "echo 'convoy: content/levels: no such folder' >&2\nexit 2", std::nullopt,
         "exited with code 2"},
        {"a win", finish + "\nexit 0", true, ""},
        {"a loss", lost + "\nexit 0", false, ""},
        {"a wait that ran out", "exit 3", false, ""},
        {"a finish the game then failed", finish + "\nexit 3", false, ""},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        const test::FakeGameBinary game(each.body);
        const CandidatePlayer player({.binary = game.path(), .contentFolder = "content", .poolSize = 2});
        try {
            const SolverPlay play = player.Play({{0.0f, 50.0f}, {0.25f, 55.0f}}, 4, 7);
            // This has to stop the test before the next line, since dereferencing an empty
            // optional is undefined.
            ASSERT_TRUE(each.won.has_value()) << "the death was counted as a play";
            EXPECT_EQ(play.won, *each.won);
        } catch (const std::runtime_error& error) {
            ASSERT_FALSE(each.won.has_value()) << error.what();
            EXPECT_NE(std::string(error.what()).find(each.told), std::string::npos) << error.what();
        }
    }
}

TEST(CandidatePlayer, APoolStopsAtTheFirstGameThatDies) {
    // $$ is the process ID of the shell running the script, so the signal hits the very process
    // the player started and not a child of it.
    const test::FakeGameBinary game("kill -KILL $$");
    const CandidatePlayer player({.binary = game.path(), .contentFolder = "content", .poolSize = 3});
    const std::vector<CandidatePlayer::Job> jobs(5, {.route = {{0.0f, 50.0f}, {0.0f, 55.0f}}, .hold = 0});
    EXPECT_THROW(player.PlayAll(jobs, 0), std::runtime_error);
}

// A killed run leaves its children's folders behind; the next run clears them, but never a live
// run's, nor a folder whose owner it cannot tell.
TEST(CandidatePlayer, StaleScratchFoldersOfADeadRunAreRemovedAndALiveRunsKept) {
    // A forked child that exits at once gives a process ID that certainly belonged to a process
    // now gone. It leaves through _exit so that it runs none of the exit handlers inherited from
    // the test program.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::_exit(0);
    }
    int status = 0;
    // Until it is waited for, an exited child stays a zombie and its ID still looks alive, so the
    // folders must not be checked before this.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    const engine::test::TempFolder root;
    // The subfolder and the file inside mean that a stale folder can only go by a recursive
    // removal.
    const auto folder = [&](const std::string& name) {
        std::filesystem::create_directories(root / name / "data");
        engine::test::TempFolder::WriteFile(root / name / "trace.jsonl", "{}");
        return root / name;
    };
    // The four names differ in one respect each time: a dead process ID, a live one, none at all,
    // and a dead one behind another prefix. Only the first may go, hence the count of 1.
    const auto dead = folder("convoy-solve-" + std::to_string(child) + "-aB3dE9");
    const auto live = folder("convoy-solve-" + std::to_string(::getpid()) + "-Qx81Zt");
    const auto unknownOwner = folder("convoy-solve-Qx81Zt");
    const auto other = folder("convoy-save-" + std::to_string(child) + "-aB3dE9");
    EXPECT_EQ(SolverScratchFolder::RemoveStale(root.path()), 1);
    EXPECT_FALSE(std::filesystem::exists(dead));
    EXPECT_TRUE(std::filesystem::exists(live / "trace.jsonl"));
    EXPECT_TRUE(std::filesystem::exists(unknownOwner));
    EXPECT_TRUE(std::filesystem::exists(other));
}

TEST(CandidatePlayer, AScratchFolderIsNamedForItsRunAndGoesWithIt) {
    std::filesystem::path made;
    {
        // The inner block ends the scratch folder's life before the last check; its path is copied
        // out because the object is gone by then.
        const SolverScratchFolder scratch;
        made = scratch.path();
        EXPECT_TRUE(std::filesystem::is_directory(made));
        // rfind with position 0 tests for a prefix. The process ID in it is what lets a later run
        // tell a dead owner from a live one.
        EXPECT_EQ(made.filename().string().rfind("convoy-solve-" + std::to_string(::getpid()) + "-", 0), 0u)
            << made;
    }
    EXPECT_FALSE(std::filesystem::exists(made));
}

}  // namespace
}  // namespace Pellworth
