// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Log.hpp"
#include "engine/core/LogLevel.hpp"

#include <filesystem>
#include <optional>
#include <string>

namespace Pellworth {

// What the command line asked for.
struct LaunchOptions {
    struct Size {
        int width = 0;
        int height = 0;
    };

    std::string version;  // the build's own, named in the log's first line
    std::filesystem::path contentFolder;
    std::optional<std::filesystem::path> dataFolder;  // --data-dir: every folder of the game in one
    std::optional<std::filesystem::path> script;      // scripted input for a headless run
    std::optional<std::filesystem::path> trace;       // where a headless run writes what happens
    int frames = 1;
    bool framesGiven = false;  // a window runs until the player quits unless --frames says otherwise
    bool headless = true;
    bool solve = false;             // --solve: play every level's candidate routes and report them
    std::optional<int> solveLevel;  // --level: only this level, 0-based
    bool writeHints = false;        // --write-hints: each solved level's route becomes its hint
    // Lines from here up reach the terminal; --verbose lowers it to every line.
    engine::LogLevel consoleLevel = engine::Log::kDefaultConsoleLevel;

    // The window's own options; each overrides the player's saved setting for this run only.
    std::optional<Size> windowSize;                   // --size WxH
    std::optional<bool> fullscreen;                   // --fullscreen / --windowed
    bool muted = false;                               // --mute
    std::optional<std::filesystem::path> screenshot;  // --screenshot: a PNG of the last frame
};

}  // namespace Pellworth
