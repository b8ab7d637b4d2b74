// SPDX-License-Identifier: MIT
#include "model/PlayerData.hpp"

#include "engine/core/LogCapture.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace Pellworth {
namespace {

// Pins down the text form of the player's record in both directions: the exact text written, and
// what reading does with text that is odd, out of range or no record at all. Reading has two
// outcomes: a number too large or too small is held at the nearest limit, while a wrong shape or
// type throws PlayerDataError. FromJson reports a held number through the log, whereas Read
// returns the same wording beside the data and logs nothing. The tables run one case per pass,
// each named in the trace of a failure.
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// The saved text is read back by every later version of the game, so its form is fixed to the byte.
TEST(PlayerData, StoredFormIsExact) {
    EXPECT_EQ(PlayerData{}.ToJson(), R"({"level":0,"levelCounter":0,"coins":0})");
    EXPECT_EQ((PlayerData{12, 40, 250}).ToJson(), R"({"level":12,"levelCounter":40,"coins":250})");
    // Both 32-bit limits must come out as plain decimal digits with their sign, since reading
    // takes no exponent or fraction back.
    EXPECT_EQ((PlayerData{-1, kMax, kMin}).ToJson(), R"({"level":-1,"levelCounter":2147483647,"coins":-2147483648})");
}

TEST(PlayerData, StoredFormReadsBackUnchanged) {
    // In {3, 7, 25} all three numbers differ, so two members swapped on the way out or back would
    // show.
    const PlayerData cases[] = {{}, {3, 7, 25}, {-4, 0, 1}, {kMax, kMin, kMax}};
    for (const PlayerData& original : cases) {
        const std::string text = original.ToJson();
        SCOPED_TRACE(text);
        const PlayerData read = PlayerData::FromJson(text);
        EXPECT_EQ(read.level, original.level);
        EXPECT_EQ(read.levelCounter, original.levelCounter);
        EXPECT_EQ(read.coins, original.coins);
    }
}

// The expected value is a whole record, so a member that the text leaves out is checked too: it
// must read as 0.
struct ReadCase {
    const char* what;
    const char* text;
    PlayerData expected;
};

// Names match without regard to case, but an exact name beats a caseless one even when it comes
// later: {"Level":9,"level":3} gives 3. With no exact name the first match counts, so
// {"LEVEL":1,"Level":2} gives 1.
TEST(PlayerData, ReadsTextByTheRecordsRules) {
    const ReadCase cases[] = {
        {"only coins", R"({"coins":25})", {0, 0, 25}},
        {"empty object", "{}", {0, 0, 0}},
        {"another order", R"({"coins":3,"level":2,"levelCounter":1})", {2, 1, 3}},
        {"unknown members of any type", R"({"level":4,"speed":1.5,"name":"x","list":[1],"o":{},"n":null})", {4, 0, 0}},
        {"names in another case", R"({"LEVEL":5,"LevelCounter":6,"cOiNs":7})", {5, 6, 7}},
        {"exact name wins, wherever it stands", R"({"Level":9,"level":3,"COINS":8,"coins":2})", {3, 0, 2}},
        {"exact name wins over a caseless one of the wrong type", R"({"LEVEL":"nine","level":3})", {3, 0, 0}},
        {"first caseless name wins", R"({"LEVEL":1,"Level":2})", {1, 0, 0}},
        {"whitespace and line breaks", "{\n  \"level\" : 1 ,\n  \"coins\" : 2\n}\n", {1, 0, 2}},
        {"negative values", R"({"level":-3,"levelCounter":-1,"coins":-10})", {-3, -1, -10}},
        {"32-bit limits", R"({"level":2147483647,"coins":-2147483648})", {kMax, 0, kMin}},
        {"negative zero", R"({"coins":-0})", {0, 0, 0}},
        // A counter pushed past 32 bits reads as the nearest value in range, so progress never
        // goes backwards.
        {"above 32 bits", R"({"coins":2147483648})", {0, 0, kMax}},
        {"below 32 bits", R"({"level":-2147483649})", {kMin, 0, 0}},
        {"far above 64 bits",
         R"({"coins":99999999999999999999,"levelCounter":-99999999999999999999})",
         {0, kMin, kMax}},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared outside the macro, which runs its statement in a block of its own, so that the
        // checks below can still see the result.
        PlayerData read;
        ASSERT_NO_THROW(read = PlayerData::FromJson(c.text)) << c.text;
        EXPECT_EQ(read.level, c.expected.level);
        EXPECT_EQ(read.levelCounter, c.expected.levelCounter);
        EXPECT_EQ(read.coins, c.expected.coins);
    }
}

// Two of the three members lie outside 32 bits and level does not, hence exactly two lines.
TEST(PlayerData, SaysOnceForEachNumberReadAsTheNearestInRange) {
    const engine::LogCapture log;
    const PlayerData read = PlayerData::FromJson(R"({"level":1,"levelCounter":-5000000000,"coins":5000000000})");
    EXPECT_EQ(read.level, 1);
    EXPECT_EQ(log.Count("out of range"), 2u);
    EXPECT_TRUE(log.Contains("\"coins\" is 5000000000, out of range; it is read as 2147483647"));
}

TEST(PlayerData, ReadNamesEachNumberHeldInRangeAndLogsNothing) {
    const engine::LogCapture log;
    const PlayerData::Reading reading =
        PlayerData::Read(R"({"level":1,"levelCounter":-5000000000,"coins":5000000000})");
    EXPECT_EQ(reading.data.level, 1);
    EXPECT_EQ(reading.data.levelCounter, kMin);
    EXPECT_EQ(reading.data.coins, kMax);
    // The vectors are compared in order, so levelCounter must be named before coins.
    EXPECT_EQ(reading.outOfRange, (std::vector<std::string>{
                                      R"("levelCounter" is -5000000000, out of range; it is read as -2147483648)",
                                      R"("coins" is 5000000000, out of range; it is read as 2147483647)",
                                  }));
    EXPECT_TRUE(log.lines().empty());
    // The lowest 32-bit value is itself in range; only a number beyond it, such as -2147483649,
    // counts as held.
    EXPECT_TRUE(PlayerData::Read(R"({"level":2,"coins":-2147483648})").outOfRange.empty());
}

// What the progress store must not take for a record: it keeps such text aside and starts fresh.
TEST(PlayerData, RefusesTextThatIsNotARecord) {
    // How a number is written decides, not its value: 1.0 and 1e3 are whole but refused, while a
    // plain integer of any length is merely held in range. "Coins" is refused because no exact
    // "coins" stands beside it; with one there, the caseless member would be ignored.
    const struct {
        const char* what;
        const char* text;
    } cases[] = {
        {"not JSON", "level 3"},
        {"cut short", R"({"level":3,"coins")"},
        {"trailing text", R"({"level":3} {"level":4})"},
        {"blank", "   "},
        {"JSON null", "null"},
        {"an array", "[0,0,0]"},
        {"a number", "3"},
        {"a string", R"("{\"level\":3}")"},
        {"true", "true"},
        {"a fraction", R"({"coins":2.5})"},
        {"a whole number written as a float", R"({"level":1.0})"},
        {"an exponent", R"({"coins":1e3})"},
        {"a numeric string", R"({"levelCounter":"4"})"},
        {"a boolean", R"({"level":true})"},
        {"null member", R"({"coins":null})"},
        {"an object member", R"({"level":{"value":1}})"},
        {"a bad member matched by case", R"({"Coins":"many"})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(PlayerData::FromJson(c.text), PlayerDataError) << c.text;
    }
}

// Saved text nested this deep once brought down every start; it is now simply not a record.
TEST(PlayerData, RefusesDeeplyNestedTextNamingTheDepth) {
    // The brackets balance, so the text is well-formed JSON and only its depth can be the reason
    // to refuse it. The nesting sits under an unknown member, which shows that the limit also
    // covers values the record does not use.
    const std::string text = R"({"level":1,"x":)" + std::string(100'000, '[') + std::string(100'000, ']') + "}";
    // Caught by hand rather than with EXPECT_THROW because the message has to be looked at as
    // well.
    try {
        PlayerData::FromJson(text);
        ADD_FAILURE() << "read as a record";
    } catch (const PlayerDataError& error) {
        EXPECT_NE(std::string(error.what()).find("nested deeper than 64 levels"), std::string::npos) << error.what();
    }
}

}  // namespace
}  // namespace Pellworth
