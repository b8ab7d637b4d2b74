// SPDX-License-Identifier: MIT
#pragma once

#include "engine/platform/Paths.hpp"
#include "run/LaunchOptions.hpp"

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

namespace Pellworth {

// The game's command line: the options a run takes, the help that lists them with the window's
// keys, and the line that opens every run's log.
class LaunchCommandLine final {
public:
    // What the build knows before any argument is read.
    struct Defaults {
        std::string version;
        std::filesystem::path contentFolder;
    };

    // Either options to run with, or the exit code of a run that ends at its command line (help,
    // the version, a refusal).
    struct Parsed {
        std::optional<LaunchOptions> options;
        int exitCode = 0;
    };

    LaunchCommandLine() = delete;

    // Help and the version are written to out; a refusal is one line on err.
    static Parsed Parse(int argc, const char* const* argv, const Defaults& defaults, std::ostream& out,
                        std::ostream& err);

    // What --help prints.
    static std::string Help(const Defaults& defaults);

    // The log's first line of a run: which build it is and the folders it reads and writes, so
    // that a log sent along with a report says where to look.
    static std::string StartLine(const LaunchOptions& options, const engine::Paths& paths);
};

}  // namespace Pellworth
