// SPDX-License-Identifier: MIT
#include "run/SolverScratchFolder.hpp"

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string>
#include <string_view>
#include <system_error>

namespace Pellworth {

namespace {

constexpr std::string_view kPrefix = "convoy-solve-";

// The owner's pid of a folder named convoy-solve-<pid>-XXXXXX; 0 for any other name.
pid_t OwnerOf(std::string_view name) {
    if (!name.starts_with(kPrefix)) {
        return 0;
    }
    name.remove_prefix(kPrefix.size());
    pid_t pid = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), pid);
    if (error != std::errc() || end == name.data() || end == name.data() + name.size() || *end != '-' || pid <= 0) {
        return 0;
    }
    return pid;
}

}  // namespace

SolverScratchFolder::SolverScratchFolder() {
    std::string pattern = (Root() / (std::string(kPrefix) + std::to_string(::getpid()) + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::system_error(errno, std::generic_category(), "cannot make a folder for a solver run in " +
                                                                    Root().string());
    }
    _path = pattern;
}

SolverScratchFolder::~SolverScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(_path, ignored);
}

std::filesystem::path SolverScratchFolder::Root() {
    // A child's saved data is thrown away after its run, so waiting for a disk to keep it is waste.
    if (std::getenv("TMPDIR") == nullptr && ::access("/dev/shm", W_OK | X_OK) == 0) {
        return "/dev/shm";
    }
    return std::filesystem::temp_directory_path();
}

int SolverScratchFolder::RemoveStale(const std::filesystem::path& root) {
    int removed = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(root, error)) {
        const pid_t owner = OwnerOf(entry.path().filename().string());
        std::error_code ignored;
        // Only a folder whose run is surely gone: a live run, or one we may not signal, keeps its own.
        if (owner == 0 || !entry.is_directory(ignored) || ::kill(owner, 0) == 0 || errno != ESRCH) {
            continue;
        }
        if (std::filesystem::remove_all(entry.path(), ignored) > 0 && !ignored) {
            ++removed;
        }
    }
    return removed;
}

}  // namespace Pellworth
