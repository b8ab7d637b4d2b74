/*
 * Reads the player's settings from a JSON file and writes them as JSON text. Load starts from the
 * defaults and overwrites the fields that the file holds, so a file with only some of the keys is
 * accepted. The first bad value ends the reading, and the result is then all defaults, not a mix.
 * ToJson writes the same keys that Load looks up, and the two lists must stay in step.
 */
#include "app/PlayerSettings.hpp"

#include "engine/core/Json.hpp"
#include "engine/core/Log.hpp"

#include <fmt/format.h>

#include <string>

namespace Pellworth {

PlayerSettings PlayerSettings::Load(const std::filesystem::path& file) {
    PlayerSettings settings;
    std::error_code error;
    if (!std::filesystem::exists(file, error)) {
        return settings;
    }
    // Returns a fresh object, so fields read before the fault are dropped: with "muted": true and
    // "windowWidth": 100, muted goes back to false as well.
    const auto broken = [&file](const std::string& what) {
        engine::Log::Warning(
            fmt::format("The player settings {} {}; using the default settings.", file.string(), what));
        return PlayerSettings{};
    };
    std::string text;
    try {
        text = engine::Json::ReadFile(file);
    } catch (const engine::JsonError& failure) {
        return broken(fmt::format("cannot be read ({})", failure.what()));
    }
    const auto json = engine::Json::TryParse(text);
    if (!json || !json->is_object()) {
        return broken("are not a JSON object");
    }
    // True means that loading can go on, with the field either read or absent and left at its
    // default; false is kept for a value of the wrong type.
    const auto readBool = [&json](const char* key, bool& value) {
        if (!json->contains(key)) {
            return true;
        }
        const auto& field = (*json)[key];
        if (!field.is_boolean()) {
            return false;
        }
        value = field.get<bool>();
        return true;
    };
    const auto readSide = [&json](const char* key, int& value) {
        if (!json->contains(key)) {
            return true;
        }
        const auto& field = (*json)[key];
        // The range is checked in the wider type before the value is narrowed to int, so
        // 5000000000 is refused and not cut down to a number that might fit. Both limits are
        // allowed: 160 passes and 159 does not.
        if (!field.is_number_integer() || field.get<long long>() < kSmallestSide ||
            field.get<long long>() > kLargestSide) {
            return false;
        }
        value = field.get<int>();
        return true;
    };
    for (const auto& [key, value] : {std::pair{"muted", &settings.muted}, std::pair{"fullscreen", &settings.fullscreen},
                                     std::pair{"pauseOnFocusLoss", &settings.pauseOnFocusLoss},
                                     std::pair{"reducedMotion", &settings.reducedMotion}}) {
        if (!readBool(key, *value)) {
            return broken(fmt::format("have \"{}\" that is not true or false", key));
        }
    }
    for (const auto& [key, value] :
         {std::pair{"windowWidth", &settings.windowWidth}, std::pair{"windowHeight", &settings.windowHeight}}) {
        if (!readSide(key, *value)) {
            return broken(
                fmt::format("have \"{}\" that is not a whole number from {} to {}", key, kSmallestSide, kLargestSide));
        }
    }
    return settings;
}

std::string PlayerSettings::ToJson() const {
    engine::JsonDocument json = engine::JsonDocument::object();
    json["muted"] = muted;
    json["fullscreen"] = fullscreen;
    json["windowWidth"] = windowWidth;
    json["windowHeight"] = windowHeight;
    json["pauseOnFocusLoss"] = pauseOnFocusLoss;
    json["reducedMotion"] = reducedMotion;
    return json.dump(2) + "\n";
}

}  // namespace Pellworth
