// The --solve run mode through the real binary: it plays the levels it rates in the game itself.

#include "engine/core/Json.hpp"
#include "engine/platform/TempFolder.hpp"
#include "support/ContentCopy.hpp"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace Pellworth::test {
namespace {

using engine::test::TempFolder;

struct SolveResult {
    int exitCode = -1;
    std::vector<engine::JsonDocument> lines;
    std::string errors;
};

std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

SolveResult Solve(const std::vector<std::string>& arguments) {
    const TempFolder capture;
    std::string command = Quote(CONVOY_BINARY) + " --solve";
    for (const std::string& argument : arguments) {
        command += " " + Quote(argument);
    }
    command += " >" + Quote((capture / "out").string()) + " 2>" + Quote((capture / "err").string()) + " </dev/null";
    const int status = std::system(command.c_str());
    SolveResult result;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.errors = TempFolder::ReadFile(capture / "err");
    std::istringstream out(TempFolder::ReadFile(capture / "out"));
    for (std::string line; std::getline(out, line);) {
        result.lines.push_back(engine::Json::Parse(line));
    }
    return result;
}

// The first two levels teach drawing to the finish, then taking a gate off the straight line.
TEST(SolverRun, RatesTheFirstShippedLevelsWinnable) {
    const auto result = Solve({"--content", CONVOY_SOURCE_CONTENT_DIR, "--level", "1"});
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    ASSERT_EQ(result.lines.size(), 1u);
    const auto& report = result.lines.front();
    EXPECT_EQ(report["level"], 1);
    EXPECT_EQ(report["file"], "levels/level02.json");
    EXPECT_EQ(report["winnable"], true);
    EXPECT_GE(report["route"].size(), 2u);
    EXPECT_EQ(report["gates"], engine::JsonDocument::array({"plus 3"})) << report.dump();
    EXPECT_GE(report["winning"].get<int>(), 1);
    EXPECT_LE(report["winning"].get<int>(), report["tried"].get<int>());
    EXPECT_EQ(report["straightWins"], false) << "the gate stands off the straight line";

    const auto first = Solve({"--content", CONVOY_SOURCE_CONTENT_DIR, "--level", "0"});
    ASSERT_EQ(first.lines.size(), 1u) << first.errors;
    EXPECT_EQ(first.lines.front()["straightWins"], true) << first.lines.front().dump();
    EXPECT_EQ(first.lines.front()["gates"], engine::JsonDocument::array());
}

// The hint is the route the report names, written into the level's own file and nothing else.
TEST(SolverRun, WritesTheWinningRouteAsTheLevelsHint) {
    const ContentCopy content;
    content.Edit("levels/level02.json", [](engine::JsonDocument& level) { level.erase("hintRoute"); });
    const std::string before = TempFolder::ReadFile(content.path() / "levels/level03.json");
    const auto result = Solve({"--content", content.path().string(), "--level", "1", "--write-hints"});
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    ASSERT_EQ(result.lines.size(), 1u);
    const auto level = engine::Json::Parse(TempFolder::ReadFile(content.path() / "levels/level02.json"));
    EXPECT_EQ(level["hintRoute"], result.lines.front()["route"]);
    EXPECT_EQ(level["needCarCount"], 5) << "the rest of the file stays";
    EXPECT_EQ(TempFolder::ReadFile(content.path() / "levels/level03.json"), before);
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
    for (const char* level : {"50", "99", "-1", "two"}) {
        SCOPED_TRACE(level);
        const auto result = Solve({"--content", CONVOY_SOURCE_CONTENT_DIR, "--level", level});
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_TRUE(result.lines.empty());
        EXPECT_NE(result.errors.find("--level"), std::string::npos) << result.errors;
    }
    const auto result = Solve({"--content", CONVOY_SOURCE_CONTENT_DIR, "--level", "50"});
    EXPECT_NE(result.errors.find("from 0 to 49"), std::string::npos) << result.errors;
    EXPECT_EQ(std::count(result.errors.begin(), result.errors.end(), '\n'), 1) << result.errors;
}

TEST(SolverRun, RefusesContentItCannotRead) {
    const ContentCopy content;
    content.Write("levels/level01.json", "{ not json");
    const auto result = Solve({"--content", content.path().string()});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_TRUE(result.lines.empty());
    EXPECT_NE(result.errors.find("level01.json"), std::string::npos) << result.errors;
}

}  // namespace
}  // namespace Pellworth::test
