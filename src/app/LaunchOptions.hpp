#pragma once

#include <filesystem>
#include <optional>

namespace Pellworth {

// What the command line asked for.
struct LaunchOptions {
    std::filesystem::path contentFolder;
    std::optional<std::filesystem::path> dataFolder;  // --data-dir: every folder of the game in one
    int frames = 1;
    bool headless = true;
};

}  // namespace Pellworth
