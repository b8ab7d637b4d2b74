#include "support/ShippedLevels.hpp"

#include <filesystem>

namespace Pellworth::test {

std::string ShippedLevel::Progress() const {
    return R"({"level":)" + std::to_string(index) + R"(,"levelCounter":)" + std::to_string(index) + R"(,"coins":0})";
}

std::vector<ShippedLevel> ShippedLevels() {
    const std::filesystem::path content = CONVOY_SOURCE_CONTENT_DIR;
    const auto catalogue = engine::Json::Parse(engine::Json::ReadFile(content / "catalogue.json"));
    std::vector<ShippedLevel> levels;
    for (const auto& file : catalogue.at("levels")) {
        const auto level = engine::Json::Parse(engine::Json::ReadFile(content / file.get<std::string>()));
        levels.push_back({static_cast<int>(levels.size()), file.get<std::string>(),
                          level.value("hintRoute", engine::JsonDocument()), level.value("hintHold", 0),
                          level.at("homePosition"), level.at("finishPosition")});
    }
    return levels;
}

}  // namespace Pellworth::test
