// SPDX-License-Identifier: MIT
#include "support/ShippedLevels.hpp"

#include <algorithm>
#include <filesystem>

namespace Pellworth::test {

// Reads the shipped catalogue and every level file it lists into plain records, and writes the
// saved-progress text that puts a player on one of them; index 2 gives
// {"level":2,"levelCounter":2,"coins":0}. The files are read again on each call. Home and finish
// must be present in a level, while routes, holds, obstacles and coins fall back to a default.
std::string ShippedLevel::Progress() const {
    return R"({"level":)" + std::to_string(index) + R"(,"levelCounter":)" + std::to_string(index) + R"(,"coins":0})";
}

std::vector<ShippedLevel> ShippedLevels() {
    const std::filesystem::path content = CONVOY_SOURCE_CONTENT_DIR;
    const auto catalogue = engine::Json::Parse(engine::Json::ReadFile(content / "catalogue.json"));
    std::vector<ShippedLevel> levels;
    for (const auto& file : catalogue.at("levels")) {
        const auto level = engine::Json::Parse(engine::Json::ReadFile(content / file.get<std::string>()));
        double movingPeriod = 0.0;
        for (const auto& obstacle : level.value("obstacles", engine::JsonDocument::array())) {
            if (obstacle.contains("move")) {
                // Keeps the longest period: obstacles of 3 and 4.5 give 4.5.
                movingPeriod = std::max(movingPeriod, obstacle["move"].at("period").get<double>());
            }
        }
        // size() is read before the level is added, so the first gets index 0. The values are
        // matched to the fields of ShippedLevel by position, so both orders must change together.
        levels.push_back({static_cast<int>(levels.size()), file.get<std::string>(),
                          level.value("hintRoute", engine::JsonDocument()), level.value("hintHold", 0),
                          level.at("homePosition"), level.at("finishPosition"), movingPeriod,
                          static_cast<int>(level.value("coinObjects", engine::JsonDocument::array()).size()),
                          level.value("coinRoute", engine::JsonDocument()), level.value("coinHold", 0)});
    }
    return levels;
}

}  // namespace Pellworth::test
