/*
 * Turns the player's progress into JSON text and back. Both directions spell the same three member
 * names, so renaming one on both sides would make older saves read as 0 there.
 */
#include "app/PlayerData.hpp"

#include "engine/platform/Json.hpp"

#include <array>
#include <utility>

namespace Pellworth {

std::string PlayerData::ToJson() const {
    engine::JsonDocument json = engine::JsonDocument::object();
    json["level"] = level;
    json["levelCounter"] = levelCounter;
    json["coins"] = coins;
    return engine::Json::ToText(json);
}

PlayerData PlayerData::FromJson(std::string_view text) {
    engine::JsonDocument json;
    try {
        // Parser errors become PlayerDataError, so callers have one type to catch.
        json = engine::Json::Parse(text);
    } catch (const std::exception& error) {
        throw PlayerDataError(std::string("not JSON: ") + error.what());
    }
    if (!json.is_object()) {
        throw PlayerDataError("not a JSON object");
    }
    PlayerData data;
    // Each name is paired with the field of data it fills.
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
        const auto value = engine::Json::AsInt32(*member);
        if (!value) {
            // Fields filled before the bad one are dropped with data, so no half-read record gets
            // out.
            throw PlayerDataError("\"" + std::string(name) + "\" is not a 32-bit integer");
        }
        *field = *value;
    }
    return data;
}

}  // namespace Pellworth
