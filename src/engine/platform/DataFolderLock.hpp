// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

class DataFolderLockError : public std::runtime_error {
public:
    explicit DataFolderLockError(const std::string& message, bool heldByAnotherGame = false)
        : std::runtime_error(message), _heldByAnotherGame(heldByAnotherGame) {}

    // Another running game holds the folder, as against a folder the game may not write.
    bool heldByAnotherGame() const noexcept { return _heldByAnotherGame; }

private:
    bool _heldByAnotherGame = false;
};

// Keeps a second game off a data folder while this one plays: two games writing one progress file
// would each overwrite what the other saved. The lock lives as long as the object and ends with
// the process however it ends, so a crashed game never leaves the folder locked.
class DataFolderLock final {
public:
    static constexpr std::string_view kFileName = "convoy.lock";

    // Throws DataFolderLockError naming the folder when another game holds it or when the lock
    // file cannot be made.
    explicit DataFolderLock(const std::filesystem::path& folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

private:
    int _descriptor = -1;
};

}  // namespace engine
