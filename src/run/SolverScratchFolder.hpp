// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>

namespace Pellworth {

// A fresh folder for one solver child's saved data, script and trace, removed with the object. Its
// name carries the pid of the run that made it, so a later run can tell a dead run's leftovers from
// a live run's folders.
class SolverScratchFolder final {
public:
    SolverScratchFolder();
    ~SolverScratchFolder();
    SolverScratchFolder(const SolverScratchFolder&) = delete;
    SolverScratchFolder& operator=(const SolverScratchFolder&) = delete;

    const std::filesystem::path& path() const { return _path; }

    // Where the folders go: memory-backed /dev/shm where there is one, unless TMPDIR names a place.
    static std::filesystem::path Root();
    // Removes the folders under root left by runs whose process is gone; returns how many.
    static int RemoveStale(const std::filesystem::path& root);

private:
    std::filesystem::path _path;
};

}  // namespace Pellworth
