// SPDX-License-Identifier: MIT
#include "model/PlayerData.hpp"

#include "engine/core/Json.hpp"
#include "engine/core/Log.hpp"

#include <fmt/format.h>

#include <array>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace Pellworth {

namespace {

// A whole number beyond 32 bits (a counter an old build let run over) is read as the nearest one
// in range, so progress never goes backwards; anything else is not a progress record.
std::int32_t ReadInt32(const engine::JsonDocument& member, std::string_view name,
                       std::vector<std::string>& outOfRange) {
    if (const auto value = engine::Json::AsInt32(member)) {
        return *value;
    }
    constexpr auto low = std::numeric_limits<std::int32_t>::min();
    constexpr auto high = std::numeric_limits<std::int32_t>::max();
    std::int32_t nearest = 0;
    // Unsigned values are tested before signed ones: one above 9223372036854775807 would turn
    // negative as a 64-bit integer and be held at the wrong end of the range.
    if (member.is_number_unsigned()) {
        nearest = high;
    } else if (member.is_number_integer()) {
        nearest = member.get<std::int64_t>() < 0 ? low : high;
    } else if (member.is_number_float() && std::isfinite(member.get<double>()) &&
               std::trunc(member.get<double>()) == member.get<double>() &&
               std::fabs(member.get<double>()) > static_cast<double>(high)) {
        // Only finite whole floats larger than 2147483647 in magnitude get here: 5e9 gives high
        // and -5e9 gives low, while 2.5 falls through to the throw.
        nearest = member.get<double>() < 0.0 ? low : high;
    } else {
        throw PlayerDataError("\"" + std::string(name) + "\" is not a 32-bit integer");
    }
    // The line is only collected here, so Read stays free of logging and FromJson decides to warn.
    outOfRange.push_back(
        fmt::format("\"{}\" is {}, out of range; it is read as {}", name, engine::Json::ToText(member), nearest));
    return nearest;
}

}  // namespace

std::string PlayerData::ToJson() const {
    engine::JsonDocument json = engine::JsonDocument::object();
    json["level"] = level;
    json["levelCounter"] = levelCounter;
    json["coins"] = coins;
    return engine::Json::ToText(json);
}

// A PlayerDataError from Read passes straight through; only numbers held in range end up as
// warnings.
PlayerData PlayerData::FromJson(std::string_view text) {
    Reading reading = Read(text);
    for (const std::string& line : reading.outOfRange) {
        engine::Log::Warning(fmt::format("Saved progress: {}.", line));
    }
    return reading.data;
}

PlayerData::Reading PlayerData::Read(std::string_view text) {
    engine::JsonDocument json;
    try {
        // Whatever the parser throws is turned into PlayerDataError, so a caller catches one type
        // for malformed text and for a wrong shape alike.
        json = engine::Json::Parse(text);
    } catch (const std::exception& error) {
        throw PlayerDataError(std::string("not JSON: ") + error.what());
    }
    if (!json.is_object()) {
        throw PlayerDataError("not a JSON object");
    }
    Reading reading;
    PlayerData& data = reading.data;
    // The pointers lead into reading.data, so reading must stay in place until the loop ends. A
    // new saved field needs a row here as well as a line in ToJson, and the order of the rows is
    // the order of the outOfRange lines.
    const std::array<std::pair<std::string_view, std::int32_t*>, 3> members{{
        {"level", &data.level},
        {"levelCounter", &data.levelCounter},
        {"coins", &data.coins},
    }};
    for (const auto& [name, field] : members) {
        const engine::JsonDocument* member = engine::Json::FindMember(json, name);
        if (!member) {
            continue;
        }
        *field = ReadInt32(*member, name, reading.outOfRange);
    }
    return reading;
}

}  // namespace Pellworth
