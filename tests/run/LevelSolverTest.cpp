// SPDX-License-Identifier: MIT
#include "run/LevelSolver.hpp"

#include "engine/platform/TempFolder.hpp"
#include "run/FakeGameBinary.hpp"
#include "run/SolverTestLevels.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

namespace Pellworth {
namespace {

using Levels = test::SolverTestLevels;

// Checks what LevelSolver gives out: the JSON report of a solution, the hint written into a level
// file, and the exit code and message of a run whose game crashes. The report test fills a
// LevelSolution by hand and compares the whole line, which fixes the order of the fields as well
// as their values. The hint tests share kHint and HasHint: they prepare a level file, call
// WriteHint and read the file back, looking also at what lies around it. The last test goes
// through Run with a script as the game.
TEST(LevelSolver, ReportNamesTheGatesOfTheRouteAndRatesIt) {
    LevelContainer container = Levels::TwoGatesAndAWall();
    container.file = "levels/level03.json";
    LevelSolution solution;
    solution.winnable = true;
    solution.route = {{-5.0f, 13.0f}, {-5.25f, 17.5f}, {0.0f, 50.0f}, {0.1f, 55.0f}};
    // These are indexes into the level's gates in the order the route meets them: index 1 is
    // "multiply 2" and index 0 is "plus 1", so the report names them in that order.
    solution.gates = {1, 0};
    solution.tried = 12;
    solution.winning = 3;
    // The report rounds this to 1.23, just as the route's 0.1f comes out as 0.1 and not with the
    // extra digits of a float.
    solution.slack = 1.234f;
    solution.sturdy = true;
    solution.coins = 1;
    solution.coinsTotal = 2;
    solution.coinRoute = {{1.0f, 20.0f}, {0.0f, 50.0f}};
    solution.phantom = {1};
    // With the 6 wins set below, the share in the report is 6 / 48 = 0.125.
    solution.blindTried = 48;
    solution.blindWon = 6;
    // The level number counts from zero, so 2 goes with level03.json. Fields not set above, such
    // as the release and the hint's hold, appear as null, false or 0.
    const auto report = LevelSolver::Report(2, container, solution);
    EXPECT_EQ(report.dump(),
              R"({"level":2,"file":"levels/level03.json","winnable":true,"route":[[-5,13],[-5.25,17.5],[0,50],)"
              R"([0.1,55]],"gates":["multiply 2","plus 1"],"tried":12,"winning":3,"straightWins":false,)"
              R"("slack":1.23,"sturdy":true,"coins":1,"coinsTotal":2,"coinRoute":[[1,20],[0,50]],)"
              R"("threeStars":false,)"
              R"("phantom":[{"index":1,"gate":"multiply 2"}],"blind":{"share":0.125,"won":6,"tried":48},)"
              R"("release":null,"hintHold":0})");
}

using engine::test::TempFolder;

// The coordinates are exact in binary, so they can be compared for equality after a trip through
// the file.
const std::vector<engine::Vector2> kHint = {{0.0f, 50.0f}, {0.5f, 55.0f}};

// True if the file holds kHint and still has its needCarCount of 3, which shows that the rewrite
// kept the other fields. A missing hintRoute reads as an empty document and gives false instead of
// an exception.
bool HasHint(const std::filesystem::path& file) {
    const auto level = engine::Json::Parse(TempFolder::ReadFile(file));
    return level.value("hintRoute", engine::JsonDocument()) == engine::JsonDocument::array({{0, 50}, {0.5, 55}}) &&
           level["needCarCount"] == 3;
}

// A level folder as an editor might leave it: links, leftovers and read-only files.
TEST(LevelSolver, WritingAHintKeepsLinksModesAndOtherFilesAsTheyAre) {
    const std::string levelText = R"({"needCarCount": 3})";
    // One state of the level folder: arrange sets it up before the hint is written, check looks at
    // it afterwards.
    struct Case {
        const char* name;
        std::function<void(const TempFolder&)> arrange;  // the level file is levels/level01.json
        std::function<void(const TempFolder&)> check;
    };
    const auto levelFile = [](const TempFolder& folder) { return folder / "levels/level01.json"; };
    const Case cases[] = {
        {"a stale .new link from an earlier run",
         [&](const TempFolder& folder) {
             TempFolder::WriteFile(levelFile(folder), levelText);
             TempFolder::WriteFile(folder / "elsewhere.txt", "not a level");
             // Opening the .new name for writing would follow this link and overwrite
             // elsewhere.txt, so the leftover must not be written through.
             std::filesystem::create_symlink(folder / "elsewhere.txt", folder / "levels/level01.json.new");
         },
         [&](const TempFolder& folder) {
             EXPECT_TRUE(HasHint(levelFile(folder)));
             EXPECT_EQ(TempFolder::ReadFile(folder / "elsewhere.txt"), "not a level");
         }},
        {"a level that is a link into another folder",
         [&](const TempFolder& folder) {
             std::filesystem::create_directories(folder / "store");
             TempFolder::WriteFile(folder / "store/level01.json", levelText);
             // The target is relative to levels/, where the link is. Renaming a new file over the
             // link would replace the link itself and leave the level in store/ without its hint.
             std::filesystem::create_symlink("../store/level01.json", levelFile(folder));
         },
         [&](const TempFolder& folder) {
             EXPECT_TRUE(std::filesystem::is_symlink(levelFile(folder))) << "the link stays a link";
             EXPECT_EQ(std::filesystem::read_symlink(levelFile(folder)), "../store/level01.json");
             EXPECT_TRUE(HasHint(folder / "store/level01.json"));
             // One entry means that only the level is there: a temporary file made next to the
             // link's target has to be gone.
             EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder / "store"),
                                     std::filesystem::directory_iterator()),
                       1)
                 << "nothing left beside the target";
         }},
        // Both names are one level: rewritten in place, each still sees the same file.
        {"a level with a second hard link",
         [&](const TempFolder& folder) {
             TempFolder::WriteFile(levelFile(folder), levelText);
             // Renaming a new file over one name would leave the other with the old text and bring
             // the link count down to 1.
             std::filesystem::create_hard_link(levelFile(folder), folder / "level01-copy.json");
         },
         [&](const TempFolder& folder) {
             EXPECT_TRUE(HasHint(levelFile(folder)));
             EXPECT_TRUE(HasHint(folder / "level01-copy.json"));
             EXPECT_EQ(std::filesystem::hard_link_count(levelFile(folder)), 2u);
         }},
        {"a read-only level",
         [&](const TempFolder& folder) {
             TempFolder::WriteFile(levelFile(folder), levelText);
             ::chmod(levelFile(folder).c_str(), 0444);
         },
         [&](const TempFolder& folder) {
             EXPECT_TRUE(HasHint(levelFile(folder)));
             struct stat status{};
             ASSERT_EQ(::stat(levelFile(folder).c_str(), &status), 0);
             // The mask drops the file type bits and keeps the permission bits, so the level must
             // be read-only again, or still, after the write.
             EXPECT_EQ(status.st_mode & 07777, 0444u);
         }},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        const TempFolder folder;
        // Made before arrange runs, because creating a link does not create the folder it goes in.
        std::filesystem::create_directories(folder / "levels");
        each.arrange(folder);
        LevelSolver::WriteHint(levelFile(folder), kHint);
        each.check(folder);
        for (const auto& entry : std::filesystem::directory_iterator(folder / "levels")) {
            const std::string name = entry.path().filename().string();
            // The .new name is allowed because the first case puts one there itself; any other
            // name is a leftover of the write.
            EXPECT_TRUE(name == "level01.json" || name == "level01.json.new") << "left behind: " << name;
        }
    }
}

// A level's coin route goes in beside its hint where a win takes every coin, and goes where none does.
TEST(LevelSolver, WritingAHintKeepsTheCoinRouteOnlyWhereOneTakesEveryCoin) {
    const TempFolder folder;
    const auto levelFile = folder / "level01.json";
    // The level starts with an old coin route and hold, so the first write has to replace them and
    // the second has to remove them.
    TempFolder::WriteFile(levelFile, R"({"needCarCount": 3, "coinRoute": [[9, 9]], "coinHold": 4})");
    // The two holds differ, 30 for the hint and 45 for the coin route, so a mix-up between them
    // would show.
    LevelSolver::WriteHint(levelFile, kHint, 30, {{-5.0f, 10.0f}, {0.0f, 52.0f}}, 45);
    auto level = engine::Json::Parse(TempFolder::ReadFile(levelFile));
    EXPECT_EQ(level["coinRoute"], engine::JsonDocument::array({{-5, 10}, {0, 52}}));
    EXPECT_EQ(level["coinHold"], 45);
    EXPECT_EQ(level["hintHold"], 30);
    EXPECT_TRUE(HasHint(levelFile));

    // Without a coin route given, both coin fields must go: a hold left alone would belong to no
    // route.
    LevelSolver::WriteHint(levelFile, kHint);
    level = engine::Json::Parse(TempFolder::ReadFile(levelFile));
    EXPECT_FALSE(level.contains("coinRoute"));
    EXPECT_FALSE(level.contains("coinHold"));
    EXPECT_TRUE(HasHint(levelFile));
}

TEST(LevelSolver, AHintThatCannotBeWrittenSaysWhy) {
    const TempFolder folder;
    // A name so long that no name can be made beside it.
    const auto levelFile = folder / (std::string(250, 'l') + ".json");
    // 250 letters and ".json" make 255 bytes, the usual limit for a file name, so this file can be
    // made while the same name with ".new" added, at 259, cannot.
    TempFolder::WriteFile(levelFile, R"({"needCarCount": 3})");
    try {
        LevelSolver::WriteHint(levelFile, kHint);
        ADD_FAILURE() << "the hint was written";
    } catch (const std::runtime_error& error) {
        const std::string told = error.what();
        EXPECT_NE(told.find("cannot write the hint into " + levelFile.string()), std::string::npos) << told;
        EXPECT_NE(told.find("File name too long"), std::string::npos) << told;
    }
    // A failed write must leave the level as it was, neither emptied nor half written.
    EXPECT_EQ(TempFolder::ReadFile(levelFile), R"({"needCarCount": 3})");
}

// The run fails loudly on the first crash rather than printing the level as not winnable.
TEST(LevelSolver, ARunWhoseGameCrashesFailsNamingTheLevelTheRouteAndTheCrash) {
    const test::FakeGameBinary game("kill -ABRT $$");
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    // Level 2 is level03.json, counted from zero, as the message below confirms.
    const int code = LevelSolver::Run(CONVOY_SOURCE_CONTENT_DIR, 2, false, game.path());
    const std::string errors = testing::internal::GetCapturedStderr();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(code, 2);
    EXPECT_EQ(out, "") << "no level is rated";
    // The expected text stops at the start of the route, so the test does not depend on which
    // route the solver tries first.
    EXPECT_EQ(errors.rfind("convoy: level 2 (levels/level03.json) could not be played: the game was killed by "
                           "signal 6 (Aborted) playing the route [[",
                           0),
              0u)
        << errors;
    // Exactly one newline means one message for the whole run, even if several plays died.
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
}

}  // namespace
}  // namespace Pellworth
