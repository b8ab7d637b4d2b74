// SPDX-License-Identifier: MIT
#include "model/LevelStars.hpp"

#include "engine/core/IPreferenceStore.hpp"
#include "engine/core/Json.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Math.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <stdexcept>

namespace Pellworth {

// Rates a win in stars, keeps the best rating of each level and stores the ratings as JSON.
// Callers pass level indexes from 0, while the map and the JSON use level numbers from 1, so Best
// and Record both add 1. Record asks Best before it stores anything, and what it stores reaches
// the preference store only through Save.
int LevelStars::ForWin(int coinsTaken, int coinsInLevel) {
    if (coinsInLevel <= 0 || coinsTaken >= coinsInLevel) {
        return kMostStars;
    }
    // Half, rounded up: 2 of 3 coins is at least half, 1 of 3 is not.
    return 2 * static_cast<long long>(coinsTaken) >= coinsInLevel ? 2 : 1;
}

LevelStars LevelStars::Load(engine::IPreferenceStore& store) {
    const std::string text = store.GetString(kKey);
    if (text.empty()) {
        return {};
    }
    try {
        return FromJson(text);
    } catch (const std::runtime_error& error) {
        // Copied aside at once, because the next Save overwrites the text under kKey.
        store.SetString(kCorruptKey, text);
        engine::Log::Warning(
            fmt::format("The saved stars are unreadable ({}); they are kept under \"{}\" and the levels show no stars.",
                        error.what(), kCorruptKey));
        return {};
    }
}

void LevelStars::Save(engine::IPreferenceStore& store) const { store.SetString(kKey, ToJson()); }

int LevelStars::Best(int levelIndex) const {
    // Index 0 looks up level 1. The addition saturates so that the highest int can't overflow, and
    // index -1 finds nothing, as no level below 1 is ever stored.
    const auto found = _best.find(engine::SaturatingAdd(levelIndex, 1));
    return found == _best.end() ? 0 : found->second;
}

bool LevelStars::Record(int levelIndex, int stars) {
    // Clamped first: a count over three must not read as beating a best of three.
    const int kept = std::min(stars, kMostStars);
    // Best is at least 0, so a rating of 0 or less is never stored. With a best of 2, a rating of
    // 5 is kept as 3, and a second 5 returns false.
    if (levelIndex < 0 || kept <= Best(levelIndex)) {
        return false;
    }
    _best[engine::SaturatingAdd(levelIndex, 1)] = kept;
    return true;
}

int LevelStars::Total() const {
    int total = 0;
    for (const auto& [level, stars] : _best) {
        total += stars;
    }
    return total;
}

std::string LevelStars::ToJson() const {
    engine::JsonDocument best = engine::JsonDocument::object();
    for (const auto& [level, stars] : _best) {
        best[std::to_string(level)] = stars;
    }
    engine::JsonDocument json = engine::JsonDocument::object();
    json["best"] = std::move(best);
    return engine::Json::ToText(json);
}

LevelStars LevelStars::FromJson(std::string_view text) {
    const auto json = engine::Json::TryParse(text);
    if (!json || !json->is_object()) {
        throw std::runtime_error("not a JSON object");
    }
    const engine::JsonDocument* best = engine::Json::FindMember(*json, "best");
    if (!best || !best->is_object()) {
        throw std::runtime_error("\"best\" is not an object of level numbers");
    }
    LevelStars stars;
    for (const auto& [key, value] : best->items()) {
        int level = 0;
        const auto [end, failure] = std::from_chars(key.data(), key.data() + key.size(), level);
        // from_chars stops at the first character that isn't part of the number, so the end check
        // is what refuses "4x". "0" parses but fails the last test.
        if (failure != std::errc() || end != key.data() + key.size() || level < 1) {
            throw std::runtime_error(fmt::format("\"{}\" is not a level number", key));
        }
        const auto count = engine::Json::AsInt32(value);
        if (!count || *count < 0 || *count > kMostStars) {
            throw std::runtime_error(
                fmt::format("level {} has {}, not 0 to {} stars", level, engine::Json::ToText(value), kMostStars));
        }
        // Zero stars are accepted in the text but get no entry, so a loaded map holds only 1 to 3,
        // just as Record leaves it.
        if (*count > 0) {
            stars._best[level] = *count;
        }
    }
    return stars;
}

}  // namespace Pellworth
