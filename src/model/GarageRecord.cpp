// SPDX-License-Identifier: MIT
#include "model/GarageRecord.hpp"

#include "engine/core/Json.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace Pellworth {

// Decides what a press on a garage item does to the owned cars, the chosen car and the coins, and
// turns the record to JSON and back. Owns is a binary search, so whatever fills the list must
// leave it ascending: Pressed inserts in order and Read sorts. Pressed works on a copy, so a press
// takes effect only when the caller takes over the returned record and coins.
bool GarageRecord::Owns(const int item) const { return std::binary_search(owned.begin(), owned.end(), item); }

GarageRecord::Press GarageRecord::Pressed(const int item, const int price, const int coins) const {
    Press press{.outcome = Outcome::AlreadyChosen, .record = *this, .coins = coins};
    if (Owns(item)) {
        press.outcome = item == chosen ? Outcome::AlreadyChosen : Outcome::Chose;
        press.record.chosen = item;
        return press;
    }
    // A negative price is refused, since subtracting it would add coins. An exact balance is
    // enough: 50 coins buy a car priced 50 and leave 0.
    if (price < 0 || coins < price) {
        press.outcome = Outcome::CannotAfford;
        return press;
    }
    press.outcome = Outcome::Bought;
    press.coins = coins - price;
    // The new item goes before the first larger one: buying 2 with 0 and 3 owned gives 0, 2, 3.
    press.record.owned.insert(std::upper_bound(press.record.owned.begin(), press.record.owned.end(), item), item);
    press.record.chosen = item;
    return press;
}

std::string GarageRecord::ToJson() const {
    engine::JsonDocument json = engine::JsonDocument::object();
    json["owned"] = owned;
    json["chosen"] = chosen;
    return engine::Json::ToText(json);
}

GarageRecord GarageRecord::Read(const std::string_view text, const int itemCount) {
    engine::JsonDocument json;
    try {
        json = engine::Json::Parse(text);
    } catch (const std::exception& error) {
        throw GarageRecordError(std::string("not JSON: ") + error.what());
    }
    if (!json.is_object()) {
        throw GarageRecordError("not a JSON object");
    }
    const auto item = [itemCount](const engine::JsonDocument& value, const std::string& name) {
        const auto number = engine::Json::AsInt32(value);
        if (!number || *number < 0 || *number >= itemCount) {
            throw GarageRecordError(fmt::format("\"{}\" is {}; expected an item from 0 to {}", name,
                                                engine::Json::ToText(value), itemCount - 1));
        }
        return *number;
    };
    const engine::JsonDocument* owned = engine::Json::FindMember(json, "owned");
    const engine::JsonDocument* chosen = engine::Json::FindMember(json, "chosen");
    if (owned == nullptr || !owned->is_array()) {
        throw GarageRecordError("\"owned\" is missing or not a list");
    }
    if (chosen == nullptr) {
        throw GarageRecordError("\"chosen\" is missing");
    }
    GarageRecord record;
    // A new record already owns item 0. Without this the check for the starting car below would
    // pass for any list.
    record.owned.clear();
    for (std::size_t i = 0; i < owned->size(); ++i) {
        record.owned.push_back(item((*owned)[i], fmt::format("owned[{}]", i)));
    }
    // Order and repeats in the text don't matter: [3,0,3] becomes 0, 3. The sort comes first
    // because unique drops only neighbouring repeats.
    std::sort(record.owned.begin(), record.owned.end());
    record.owned.erase(std::unique(record.owned.begin(), record.owned.end()), record.owned.end());
    if (!record.Owns(0)) {
        throw GarageRecordError("\"owned\" lacks the starting car, item 0");
    }
    record.chosen = item(*chosen, "chosen");
    if (!record.Owns(record.chosen)) {
        throw GarageRecordError(fmt::format("\"chosen\" is {}, a car that is not owned", record.chosen));
    }
    return record;
}

}  // namespace Pellworth
