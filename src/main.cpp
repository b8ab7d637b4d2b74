// Convoy: draw a route, drive the convoy through the gates, arrive with exactly the cars asked for.

#include "engine/core/Log.hpp"
#include "run/GameApp.hpp"
#include "run/LaunchCommandLine.hpp"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <utility>

namespace {

// An installed game reads the content installed beside it (bin/../share/convoy/content); a
// build run from its build folder reads the source tree's.
std::filesystem::path DefaultContentFolder() {
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        const std::filesystem::path installed = executable.parent_path().parent_path() / CONVOY_INSTALLED_CONTENT_DIR;
        if (std::filesystem::is_regular_file(installed / "catalogue.json", error)) {
            return installed;
        }
    }
    return CONVOY_DEFAULT_CONTENT_DIR;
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
