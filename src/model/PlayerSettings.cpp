// SPDX-License-Identifier: MIT
#include "model/PlayerSettings.hpp"

#include "engine/core/Json.hpp"
#include "engine/core/Log.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace Pellworth {

// Turns the settings file into a PlayerSettings and back, and does the arithmetic for the volume
// control. Load is all or nothing: each member may be absent and then keeps its default, but one
// member of the wrong type or range discards the whole file with a single warning. ToJson leaves
// out a value that is still unset, because Load would refuse a stored window side of 0 and reads
// an absent language as the empty one. A new setting therefore needs a check in Load and a line in
// ToJson.
PlayerSettings PlayerSettings::Load(const std::filesystem::path& file) {
    PlayerSettings settings;
    // With an error code, exists returns false instead of throwing, so a path that cannot be
    // examined also gives the defaults, without a log line.
    std::error_code error;
    if (!std::filesystem::exists(file, error)) {
        return settings;
    }
    // Returns a fresh object rather than `settings`, which may already hold members read before
    // the bad one.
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
    const auto readBool = [&json](const char* key, bool& value) {
        // The key has to be looked up first, since indexing a const document with a missing key is
        // undefined.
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
        // Compared as long long before narrowing: 5000000000 is refused here, where an int could
        // have wrapped into the allowed range.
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
    // A file with only one of the two sides is accepted; the other stays 0, HasWindowSize is then
    // false, and the next ToJson drops both.
    for (const auto& [key, value] :
         {std::pair{"windowWidth", &settings.windowWidth}, std::pair{"windowHeight", &settings.windowHeight}}) {
        if (!readSide(key, *value)) {
            return broken(
                fmt::format("have \"{}\" that is not a whole number from {} to {}", key, kSmallestSide, kLargestSide));
        }
    }
    if (json->contains("volume")) {
        const auto& field = (*json)["volume"];
        // Whole numbers pass too, so a hand-written 0 or 1 is as good as 0.0 or 1.0.
        if (!field.is_number() || !(field.get<double>() >= 0.0 && field.get<double>() <= 1.0)) {
            return broken("have \"volume\" that is not a number from 0 to 1");
        }
        settings.volume = field.get<double>();
    }
    if (json->contains("language")) {
        const auto& field = (*json)["language"];
        // The length is counted in bytes, and nothing here checks that the game speaks the
        // language.
        if (!field.is_string() || field.get<std::string>().size() > kLongestLanguage) {
            return broken("have \"language\" that is not a language code such as \"de\"");
        }
        settings.language = field.get<std::string>();
    }
    return settings;
}

// The volume is snapped to the nearest tenth before the steps are added: 0.75 with one step up
// rounds 7.5 to 8, becomes 9 and gives 0.9. From 1.0 a step up makes 11, which is held at 10 and
// stays 1.0.
double PlayerSettings::SteppedVolume(const double volume, const int steps) {
    // Divided, not multiplied, so that three tenths is written as 0.3.
    const double step = std::round(std::clamp(volume, 0.0, 1.0) * kVolumeSteps) + steps;
    return std::clamp(step, 0.0, static_cast<double>(kVolumeSteps)) / kVolumeSteps;
}

// Rounded because a plain cast would cut 0.29 * 100, which is slightly below 29 in a double, down
// to 28.
int PlayerSettings::VolumePercent(const double volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0, 1.0) * 100.0));
}

std::string PlayerSettings::ToJson() const {
    engine::JsonDocument json = engine::JsonDocument::object();
    json["muted"] = muted;
    json["fullscreen"] = fullscreen;
    if (HasWindowSize()) {
        json["windowWidth"] = windowWidth;
        json["windowHeight"] = windowHeight;
    }
    json["pauseOnFocusLoss"] = pauseOnFocusLoss;
    json["reducedMotion"] = reducedMotion;
    json["volume"] = volume;
    if (!language.empty()) {
        json["language"] = language;
    }
    return json.dump(2) + "\n";
}

}  // namespace Pellworth
