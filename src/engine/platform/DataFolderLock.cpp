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

int OpenLockFile(const std::filesystem::path& file) {
    int descriptor = -1;
    do {
        descriptor = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    } while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0 && (errno == EACCES || errno == EROFS)) {
        // A lock does not need write access, so a lock file left in a folder that has since
        // become read-only still keeps a second game out.
        do {
            descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        } while (descriptor < 0 && errno == EINTR);
    }
    return descriptor;
}

}  // namespace

DataFolderLock::DataFolderLock(const std::filesystem::path& folder) {
    const auto file = folder / kFileName;
    _descriptor = OpenLockFile(file);
    if (_descriptor < 0) {
        throw DataFolderLockError(fmt::format("cannot lock the data folder '{}': cannot open '{}': {}", folder.string(),
                                              file.string(), Reason(errno)));
    }
    int code = 0;
    do {
        code = ::flock(_descriptor, LOCK_EX | LOCK_NB);
    } while (code != 0 && errno == EINTR);
    if (code != 0) {
        const int error = errno;
        ::close(_descriptor);
        if (error == EWOULDBLOCK) {
            throw DataFolderLockError(
                fmt::format("another game is using the data folder '{}'; close it first", folder.string()));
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
