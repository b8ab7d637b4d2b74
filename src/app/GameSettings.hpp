// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/AttributionKey.hpp"

#include <filesystem>
#include <functional>
#include <optional>

namespace Pellworth {

// The game's settings: the file settings.json in the settings folder, with environment variables
// taking precedence. A broken file falls back to the defaults with one log line.
struct GameSettings {
    using GetEnv = std::function<const char*(const char*)>;

    static constexpr const char* kAttributionKeyVariable = "CONVOY_ATTRIBUTION_KEY";

    // Absent or malformed: attribution is off and the game runs on; one line says so.
    std::optional<engine::AttributionKey> attributionKey;

    static GameSettings Load(const std::filesystem::path& settingsFile, const GetEnv& getEnv);
};

}  // namespace Pellworth
