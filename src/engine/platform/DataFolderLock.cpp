// SPDX-License-Identifier: MIT
#include "engine/platform/DataFolderLock.hpp"

#include <fmt/format.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

namespace engine {
namespace {

std::string Reason(const int error) { return std::generic_category().message(error); }

struct OpenedLockFile {
    int descriptor = -1;
    int error = 0;
    // The file is not there and the folder refused to have it made.
    bool folderRefused = false;
};

OpenedLockFile OpenLockFile(const std::filesystem::path& file) {
    int descriptor = -1;
    do {
        descriptor = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    } while (descriptor < 0 && errno == EINTR);
    if (descriptor >= 0) {
        return {.descriptor = descriptor};
    }
    const int createError = errno;
    if (createError != EACCES && createError != EROFS) {
        return {.error = createError};
    }
    // A lock does not need write access, so a lock file left in a folder that has since become
    // read-only still keeps a second game out.
    do {
        descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    } while (descriptor < 0 && errno == EINTR);
    if (descriptor >= 0) {
        return {.descriptor = descriptor};
    }
    // No lock file to fall back on: what stopped the game is that it may not write the folder.
    if (errno == ENOENT) {
        return {.error = createError, .folderRefused = true};
    }
    return {.error = errno};
}

}  // namespace

DataFolderLock::DataFolderLock(const std::filesystem::path& folder) {
    const auto file = folder / kFileName;
    const OpenedLockFile opened = OpenLockFile(file);
    if (opened.descriptor < 0) {
        if (opened.folderRefused) {
            throw DataFolderLockError(fmt::format("cannot write the data folder '{}': cannot create '{}': {}",
                                                  folder.string(), file.string(), Reason(opened.error)));
        }
        throw DataFolderLockError(fmt::format("cannot lock the data folder '{}': cannot open '{}': {}", folder.string(),
                                              file.string(), Reason(opened.error)));
    }
    _descriptor = opened.descriptor;
    int code = 0;
    do {
        code = ::flock(_descriptor, LOCK_EX | LOCK_NB);
    } while (code != 0 && errno == EINTR);
    if (code != 0) {
        const int error = errno;
        ::close(_descriptor);
        if (error == EWOULDBLOCK) {
            throw DataFolderLockError(
                fmt::format("another game is using the data folder '{}'; close it first", folder.string()), true);
        }
        throw DataFolderLockError(
            fmt::format("cannot lock the data folder '{}': {}: {}", folder.string(), file.string(), Reason(error)));
    }
}

DataFolderLock::~DataFolderLock() {
    // Closing the only descriptor of the lock file releases the lock. The file itself stays: removing
    // it would let a game that opened it a moment earlier lock a file no one else can find.
    ::close(_descriptor);
}

}  // namespace engine
