#pragma once

#include <filesystem>
#include <optional>

namespace Pellworth {

// What the command line asked for.
struct LaunchOptions {
    std::filesystem::path contentFolder;
    std::optional<std::filesystem::path> dataFolder;  // --data-dir: every folder of the game in one
    std::optional<std::filesystem::path> script;      // scripted input for a headless run
    std::optional<std::filesystem::path> trace;       // where a headless run writes what happens
    int frames = 1;
    bool headless = true;
};

}  // namespace Pellworth
