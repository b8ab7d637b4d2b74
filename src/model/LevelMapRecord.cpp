// SPDX-License-Identifier: MIT
#include "model/LevelMapRecord.hpp"

#include "engine/core/IPreferenceStore.hpp"
#include "engine/core/Json.hpp"
#include "engine/core/Log.hpp"

#include <fmt/format.h>

#include <stdexcept>

namespace Pellworth {

// Loads, raises and saves the furthest level reached. Load reads the stored text through FromJson,
// then passes the progress's level through Reach, which lets the number rise but not fall. Neither
// of them writes the record under kKey, so a raised value lasts only once Save is called.
LevelMapRecord LevelMapRecord::Load(engine::IPreferenceStore& store, int progressLevel) {
    LevelMapRecord record;
    const std::string text = store.GetString(kKey);
    if (!text.empty()) {
        try {
            // FromJson throws before the assignment, so after a failed read the record still holds
            // its starting 0.
            record = FromJson(text);
        } catch (const std::runtime_error& error) {
            store.SetString(kCorruptKey, text);
            engine::Log::Warning(
                fmt::format("The saved level map is unreadable ({}); it is kept under \"{}\" and the map offers the "
                            "levels up to the saved progress.",
                            error.what(), kCorruptKey));
        }
    }
    // Done for sound, broken and absent records alike: with progress at 4, a stored 11 stays 11
    // and a stored 3 becomes 4.
    record.Reach(progressLevel);
    return record;
}

void LevelMapRecord::Save(engine::IPreferenceStore& store) const { store.SetString(kKey, ToJson()); }

bool LevelMapRecord::Reach(int levelIndex) {
    // Reaching the same level again counts as no change.
    if (levelIndex <= _furthest) {
        return false;
    }
    _furthest = levelIndex;
    return true;
}

std::string LevelMapRecord::ToJson() const {
    engine::JsonDocument json = engine::JsonDocument::object();
    json["furthest"] = _furthest;
    return engine::Json::ToText(json);
}

LevelMapRecord LevelMapRecord::FromJson(std::string_view text) {
    const auto json = engine::Json::TryParse(text);
    if (!json || !json->is_object()) {
        throw std::runtime_error("not a JSON object");
    }
    const engine::JsonDocument* furthest = engine::Json::FindMember(*json, "furthest");
    if (!furthest) {
        throw std::runtime_error("\"furthest\" is missing");
    }
    const auto index = engine::Json::AsInt32(*furthest);
    if (!index || *index < 0) {
        throw std::runtime_error(
            fmt::format("\"furthest\" is {}, not a level index of 0 or more", engine::Json::ToText(*furthest)));
    }
    LevelMapRecord record;
    record._furthest = *index;
    return record;
}

}  // namespace Pellworth
