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
    : _file(std::move(file)), _mode(mode) {
    if (_mode == WorkerMode::Thread) {
        _thread = std::thread([this] { Work(); });
    }
}

BackgroundFileSync::~BackgroundFileSync() {
    if (!_thread.joinable()) {
        return;  // inline: every request was served when it was made
    }
    {
        const std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_one();
    _thread.join();
}

void BackgroundFileSync::Request() {
    std::unique_lock lock(_mutex);
    _requested = true;
    if (_mode == WorkerMode::Inline) {
        Serve(lock);
        return;
    }
    lock.unlock();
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
        Serve(lock);
    }
}

void BackgroundFileSync::Serve(std::unique_lock<std::mutex>& lock) {
    // Requests made while a flush runs are served by the next one, so a burst costs two.
    _requested = false;
    _busy = true;
    lock.unlock();
    Flush(_file);
    BrowserStorage::Keep(_file);
    lock.lock();
    _busy = false;
    ++_flushes;
    _served.notify_all();
}

}  // namespace engine
