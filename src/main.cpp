// SPDX-License-Identifier: MIT
// Convoy: draw a route, drive the convoy through the gates, arrive with exactly the cars asked for.

#include "engine/core/Log.hpp"
#include "run/GameApp.hpp"
#include "run/LaunchCommandLine.hpp"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <utility>

namespace {

// The content is found from the program's own place, so the program carries no folder of the
// machine that built it: installed, beside it at a path relative to its folder (games/ ->
// ../share/games/convoy/content); in a build folder, through the link to the source tree's content
// that the build puts beside it (never installed).
std::filesystem::path DefaultContentFolder() {
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::filesystem::path folder = error ? std::filesystem::path(".") : executable.parent_path();
    const std::filesystem::path installed = (folder / CONVOY_CONTENT_FROM_EXECUTABLE).lexically_normal();
    for (const std::filesystem::path& candidate : {installed, folder / "convoy-content"}) {
        if (std::filesystem::is_regular_file(candidate / "catalogue.json", error)) {
            const std::filesystem::path resolved = std::filesystem::canonical(candidate, error);
            return error ? candidate : resolved;
        }
    }
    // Neither: the start names this folder as the one without content.
    return installed;
}

}  // namespace

int main(int argc, char** argv) {
    const Pellworth::LaunchCommandLine::Defaults defaults{.version = CONVOY_VERSION,
                                                          .contentFolder = DefaultContentFolder()};
    auto parsed = Pellworth::LaunchCommandLine::Parse(argc, argv, defaults, std::cout, std::cerr);
    if (!parsed.options) {
        return parsed.exitCode;
    }
    // Before anything is logged, so that a quiet terminal stays quiet from the first line.
    engine::Log::SetConsoleLevel(parsed.options->consoleLevel);
    return Pellworth::GameApp(std::move(*parsed.options), [](const char* name) { return std::getenv(name); }).Run();
}
