// SPDX-License-Identifier: MIT
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Pellworth {

// Raised for saved garage text that is not a garage record of the catalogue it is read against.
class GarageRecordError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What the player owns in the garage and which car drives, as saved between runs.
struct GarageRecord {
    std::vector<int> owned{0};  // ascending; the starting car is always owned
    int chosen = 0;

    // What a press on an item card comes to.
    enum class Outcome { Chose, AlreadyChosen, Bought, CannotAfford };
    struct Press;

    bool Owns(int item) const;
    // A press on item `item`, priced `price`, with `coins` to spend: an owned car is chosen, a
    // car the coins cover is bought and chosen, any other changes nothing. Coins never go below 0.
    Press Pressed(int item, int price, int coins) const;

    // The stored form, exactly: {"owned":[0,3],"chosen":3}.
    std::string ToJson() const;
    // Anything but such an object with items below `itemCount`, the starting car among them and
    // the chosen one owned, raises GarageRecordError naming what is wrong.
    static GarageRecord Read(std::string_view text, int itemCount);

    bool operator==(const GarageRecord&) const = default;
};

struct GarageRecord::Press {
    Outcome outcome = Outcome::AlreadyChosen;
    GarageRecord record;
    int coins = 0;  // the balance after the press
};

}  // namespace Pellworth
