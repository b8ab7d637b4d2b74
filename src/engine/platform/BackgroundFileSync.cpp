#include "engine/platform/BackgroundFileSync.hpp"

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

BackgroundFileSync::BackgroundFileSync(std::filesystem::path file)
    : _file(std::move(file)), _thread([this] { Work(); }) {}

BackgroundFileSync::~BackgroundFileSync() {
    {
        const std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_one();
    _thread.join();
}

void BackgroundFileSync::Request() {
    {
        const std::lock_guard lock(_mutex);
        _requested = true;
    }
    _wake.notify_one();
}

void BackgroundFileSync::Wait() {
    std::unique_lock lock(_mutex);
    _served.wait(lock, [this] { return !_requested && !_busy; });
}

int BackgroundFileSync::flushes() const {
    const std::lock_guard lock(_mutex);
    return _flushes;
}

void BackgroundFileSync::Work() {
    std::unique_lock lock(_mutex);
    while (true) {
        _wake.wait(lock, [this] { return _requested || _stopping; });
        if (!_requested) {
            return;
        }
        // Requests made while a flush runs are served by the next one, so a burst costs two.
        _requested = false;
        _busy = true;
        lock.unlock();
        Flush(_file);
        lock.lock();
        _busy = false;
        ++_flushes;
        _served.notify_all();
    }
}

}  // namespace engine
