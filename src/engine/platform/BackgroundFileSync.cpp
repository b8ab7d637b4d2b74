// SPDX-License-Identifier: MIT
#include "engine/platform/BackgroundFileSync.hpp"

#include "engine/platform/BrowserStorage.hpp"

#include <fcntl.h>
#include <unistd.h>

namespace engine {

namespace {

void Flush(const std::filesystem::path& file) {
    // Opened each time: the file may be made, emptied or replaced between flushes, and fdatasync
    // on any descriptor flushes what any writer put in the file.
    const int descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        return;
    }
    ::fdatasync(descriptor);
    ::close(descriptor);
}

}  // namespace

BackgroundFileSync::BackgroundFileSync(std::filesystem::path file, const WorkerMode mode)
    : _worker(
          [file = std::move(file)] {
              Flush(file);
              BrowserStorage::Keep(file);
          },
          mode) {}

}  // namespace engine
