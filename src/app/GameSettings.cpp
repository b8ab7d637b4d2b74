// SPDX-License-Identifier: MIT
#include "app/GameSettings.hpp"

#include "engine/core/Json.hpp"
#include "engine/core/Log.hpp"

#include <fmt/format.h>

#include <string>

namespace Pellworth {

namespace {

// Gives nullopt for a missing file without a word, and for an unreadable or malformed one with a
// warning, so the caller has a single case for no settings.
std::optional<engine::JsonDocument> ReadSettingsFile(const std::filesystem::path& settingsFile) {
    std::error_code error;
    // The error_code overload does not throw; a path that cannot be checked counts as missing.
    if (!std::filesystem::exists(settingsFile, error)) {
        return std::nullopt;
    }
    std::string text;
    try {
        text = engine::Json::ReadFile(settingsFile);
    } catch (const engine::JsonError& failure) {
        engine::Log::Warning(fmt::format("The settings file {} cannot be read ({}); using the default settings.",
                                         settingsFile.string(), failure.what()));
        return std::nullopt;
    }
    auto json = engine::Json::TryParse(text);
    // Valid JSON is not enough: a file holding [1] parses but has no members to look up.
    if (!json || !json->is_object()) {
        engine::Log::Warning(fmt::format("The settings file {} is not a JSON object; using the default settings.",
                                         settingsFile.string()));
        return std::nullopt;
    }
    return json;
}

}  // namespace

GameSettings GameSettings::Load(const std::filesystem::path& settingsFile, const GetEnv& getEnv) {
    GameSettings settings;
    // Read even when the environment variable decides, so a broken file is still reported.
    const auto file = ReadSettingsFile(settingsFile);

    std::string keyText;
    std::string keySource;
    // A variable that is set but empty counts as unset and leaves the choice to the file.
    if (const char* variable = getEnv(kAttributionKeyVariable); variable && *variable) {
        keyText = variable;
        keySource = kAttributionKeyVariable;
    } else if (file && file->contains("attributionKey")) {
        const auto& value = (*file)["attributionKey"];
        keyText = value.is_string() ? value.get<std::string>() : std::string();
        keySource = "\"attributionKey\" in " + settingsFile.string();
        if (!value.is_string()) {
            // One character can never pass as a 32-character key, so a number such as 5 ends in
            // the malformed warning.
            keyText = "-";  // present but not a text: report it as malformed below
        }
    }

    // The source, not the text, tells an absent key from a malformed one.
    if (keySource.empty()) {
        engine::Log::Info(fmt::format("Attribution is off: no attribution key is set ({} or \"attributionKey\" in {}).",
                                      kAttributionKeyVariable, settingsFile.string()));
    } else if (auto key = engine::AttributionKey::Parse(keyText)) {
        settings.attributionKey = std::move(key);
    } else {
        // The text itself is a secret, even when it is malformed: it is never written out.
        engine::Log::Warning(fmt::format(
            "Attribution is off: the attribution key from {} is not 32 upper-case letters and digits.", keySource));
    }
    return settings;
}

}  // namespace Pellworth
