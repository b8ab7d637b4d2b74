// SPDX-License-Identifier: MIT
#include "model/GarageRecord.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Pellworth {
namespace {

using Outcome = GarageRecord::Outcome;

// Presses items in a garage that owns 0 and 3 with 3 chosen, and checks the outcome, the record
// and the coins left. Buying also chooses: item 1 at 40 from 100 coins leaves 60 and makes 1 the
// chosen car. A refused press hands back the record and coins as they were.
TEST(GarageRecord, APressChoosesBuysOrChangesNothing) {
    const GarageRecord owningThree{.owned = {0, 3}, .chosen = 3};
    // Price equal to the coins is enough, and 319 against 320 is not. The chosen item costs 150
    // here with 10 coins at hand, yet the answer is AlreadyChosen and not CannotAfford.
    const struct {
        const char* name;
        int item;
        int price;
        int coins;
        Outcome outcome;
        GarageRecord record;
        int coinsAfter;
    } cases[] = {
        {"the coins cover it", 1, 40, 100, Outcome::Bought, {.owned = {0, 1, 3}, .chosen = 1}, 60},
        {"exactly the price", 5, 320, 320, Outcome::Bought, {.owned = {0, 3, 5}, .chosen = 5}, 0},
        {"one coin short", 5, 320, 319, Outcome::CannotAfford, owningThree, 319},
        {"no coins", 1, 40, 0, Outcome::CannotAfford, owningThree, 0},
        {"owned, not chosen: chosen for free", 0, 0, 10, Outcome::Chose, {.owned = {0, 3}, .chosen = 0}, 10},
        {"the chosen one", 3, 150, 10, Outcome::AlreadyChosen, owningThree, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The starting record is const and Pressed returns a new one, so no case sees what an
        // earlier case bought.
        const GarageRecord::Press press = owningThree.Pressed(c.item, c.price, c.coins);
        EXPECT_EQ(press.outcome, c.outcome);
        EXPECT_EQ(press.record, c.record);
        EXPECT_EQ(press.coins, c.coinsAfter);
        EXPECT_GE(press.coins, 0);
    }
}

// The second argument of Read is the size of the catalogue: with 8, items 0 to 7 are accepted and
// 8 is refused. Writing and reading back must give an equal record.
TEST(GarageRecord, ReadsWhatItWritesAndRefusesWhatIsNotARecordOfTheCatalogue) {
    const GarageRecord record{.owned = {0, 2, 7}, .chosen = 7};
    EXPECT_EQ(record.ToJson(), R"({"owned":[0,2,7],"chosen":7})");
    EXPECT_EQ(GarageRecord::Read(record.ToJson(), 8), record);
    EXPECT_EQ(GarageRecord::Read(R"({"owned":[3,0,3],"chosen":0})", 8), (GarageRecord{.owned = {0, 3}, .chosen = 0}))
        << "order and repeats do not matter";

    const struct {
        const char* text;
        const char* message;
    } broken[] = {
        {"owned 0,3", "not JSON"},
        {"[0, 3]", "not a JSON object"},
        {R"({"chosen":0})", "\"owned\" is missing"},
        {R"({"owned":[0]})", "\"chosen\" is missing"},
        {R"({"owned":[0,8],"chosen":0})", "\"owned[1]\" is 8; expected an item from 0 to 7"},
        {R"({"owned":[0,"3"],"chosen":0})", "\"owned[1]\" is \"3\""},
        {R"({"owned":[3],"chosen":3})", "lacks the starting car"},
        {R"({"owned":[0],"chosen":2})", "\"chosen\" is 2, a car that is not owned"},
        {R"({"owned":[0],"chosen":-1})", "\"chosen\" is -1"},
    };
    // The messages are fragments, so the full error may say more around them. Reading without an
    // exception is reported by ADD_FAILURE, and the loop then goes on to the next text.
    for (const auto& c : broken) {
        SCOPED_TRACE(c.text);
        try {
            GarageRecord::Read(c.text, 8);
            ADD_FAILURE() << "read as a record";
        } catch (const GarageRecordError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

}  // namespace
}  // namespace Pellworth
