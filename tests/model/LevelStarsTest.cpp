// SPDX-License-Identifier: MIT
#include "model/LevelStars.hpp"

#include "engine/core/LogCapture.hpp"
#include "engine/core/RecordingPreferenceStore.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>

namespace Pellworth {
namespace {

struct WinCase {
    int taken;
    int inLevel;
    int stars;
};

TEST(LevelStars, AWinEarnsOneTwoOrThreeByTheCoinsTaken) {
    const WinCase cases[] = {
        // A level with no coin gives all three.
        {0, 0, 3},
        {0, 1, 1},
        {1, 1, 3},
        {0, 2, 1},
        {1, 2, 2},
        {2, 2, 3},
        // Odd counts: at least half means rounded up, so 2 of 3 is enough and 1 of 3 is not.
        {1, 3, 1},
        {2, 3, 2},
        {3, 3, 3},
        {2, 5, 1},
        {3, 5, 2},
        {4, 5, 2},
        {5, 5, 3},
        {2, 4, 2},
        // Counts a level could not give still earn something sensible.
        {4, 3, 3},
        {-1, 3, 1},
        {0, -2, 3},
        {std::numeric_limits<int>::max() / 2 + 1, std::numeric_limits<int>::max(), 2},
    };
    for (const WinCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.taken << " of " << c.inLevel << " coins");
        EXPECT_EQ(LevelStars::ForWin(c.taken, c.inLevel), c.stars);
    }
}

TEST(LevelStars, TheBestOnlyEverGoesUp) {
    LevelStars stars;
    EXPECT_EQ(stars.Best(0), 0);
    EXPECT_TRUE(stars.Record(0, 1));
    EXPECT_TRUE(stars.Record(0, 3));
    EXPECT_FALSE(stars.Record(0, 2));
    EXPECT_FALSE(stars.Record(0, 3));
    EXPECT_EQ(stars.Best(0), 3);
    // More than three is three, and does not count as beating three.
    EXPECT_TRUE(stars.Record(4, 7));
    EXPECT_EQ(stars.Best(4), 3);
    EXPECT_FALSE(stars.Record(4, 9));
    EXPECT_FALSE(stars.Record(5, 0));
    EXPECT_FALSE(stars.Record(-1, 3));
    EXPECT_EQ(stars.Best(-1), 0);
    EXPECT_EQ(stars.Best(5), 0);
    EXPECT_EQ(stars.Total(), 6);
}

TEST(LevelStars, TheRecordReadsBackFromTheStore) {
    engine::RecordingPreferenceStore store;
    LevelStars stars;
    stars.Record(0, 3);
    stars.Record(3, 2);
    stars.Record(49, 1);
    stars.Save(store);
    // Level numbers as the screen shows them, so the record reads the same by eye.
    EXPECT_EQ(store.GetString(LevelStars::kKey), R"({"best":{"1":3,"4":2,"50":1}})");
    ASSERT_EQ(store.writes().size(), 1u);

    const LevelStars read = LevelStars::Load(store);
    EXPECT_EQ(read.Best(0), 3);
    EXPECT_EQ(read.Best(3), 2);
    EXPECT_EQ(read.Best(49), 1);
    EXPECT_EQ(read.Best(1), 0);
    EXPECT_EQ(read.ToJson(), stars.ToJson());
    EXPECT_EQ(LevelStars::Load(store).Total(), 6);
}

TEST(LevelStars, NoRecordIsNoStars) {
    engine::RecordingPreferenceStore store;
    const LevelStars read = LevelStars::Load(store);
    EXPECT_EQ(read.Total(), 0);
    EXPECT_EQ(read.ToJson(), R"({"best":{}})");
    EXPECT_TRUE(store.writes().empty());
}

TEST(LevelStars, ABrokenRecordIsKeptAsideAndReadsAsNoStars) {
    const struct {
        const char* text;
        const char* named;  // what the warning says is wrong
    } cases[] = {
        {"not json", "not a JSON object"},
        {"[1,2]", "not a JSON object"},
        {R"({"stars":{}})", "\"best\" is not an object"},
        {R"({"best":[3]})", "\"best\" is not an object"},
        {R"({"best":{"zero":3}})", "\"zero\" is not a level number"},
        {R"({"best":{"0":3}})", "\"0\" is not a level number"},
        {R"({"best":{"-2":3}})", "\"-2\" is not a level number"},
        {R"({"best":{"1x":3}})", "\"1x\" is not a level number"},
        {R"({"best":{"99999999999":3}})", "is not a level number"},
        {R"({"best":{"2":4}})", "level 2 has 4, not 0 to 3 stars"},
        {R"({"best":{"2":-1}})", "level 2 has -1"},
        {R"({"best":{"2":"three"}})", "level 2 has \"three\""},
        {R"({"best":{"2":1.5}})", "level 2 has 1.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        engine::RecordingPreferenceStore store;
        store.SetString(LevelStars::kKey, c.text);
        store.SetString("saved", R"({"level":4,"levelCounter":9,"coins":30})");
        const engine::LogCapture log;
        const LevelStars read = LevelStars::Load(store);
        EXPECT_EQ(read.Total(), 0);
        EXPECT_EQ(store.GetString(LevelStars::kCorruptKey), c.text);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines().front().level, engine::LogLevel::Warning);
        EXPECT_NE(log.lines().front().text.find(c.named), std::string::npos) << log.lines().front().text;
        // The progress beside it is untouched, so the game goes on from where it was.
        EXPECT_EQ(store.GetString("saved"), R"({"level":4,"levelCounter":9,"coins":30})");

        // The next win writes a good record over the broken one, which stays aside.
        LevelStars next = read;
        next.Record(0, 2);
        next.Save(store);
        EXPECT_EQ(LevelStars::Load(store).Best(0), 2);
        EXPECT_EQ(store.GetString(LevelStars::kCorruptKey), c.text);
    }
}

TEST(LevelStars, ALevelWithNoStarsInTheRecordIsNotWon) {
    const LevelStars read = LevelStars::FromJson(R"({"best":{"3":0,"7":2},"later":true})");
    EXPECT_EQ(read.Best(2), 0);
    EXPECT_EQ(read.Best(6), 2);
    EXPECT_EQ(read.ToJson(), R"({"best":{"7":2}})");
}

}  // namespace
}  // namespace Pellworth
