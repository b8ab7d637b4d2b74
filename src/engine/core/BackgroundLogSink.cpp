/*
 * Passes formatted lines from the logging calls to the file through a queue guarded by _mutex.
 * sink_it_ and flush_ add work and wake the thread, Work waits for it, and WriteQueued writes it
 * in batches. In inline mode the callers run WriteQueued themselves. The destructor joins the
 * thread before closing the file.
 */
#include "engine/core/BackgroundLogSink.hpp"

#include <spdlog/common.h>

#include <utility>

namespace engine {

BackgroundLogSink::BackgroundLogSink(const std::filesystem::path& file, const WorkerMode mode) : _mode(mode) {
    _file = std::fopen(file.c_str(), "ab");
    if (!_file) {
        throw spdlog::spdlog_ex("cannot open " + file.string() + " to append to it", errno);
    }
    if (_mode == WorkerMode::Thread) {
        _thread = std::thread([this] { Work(); });
    }
}

BackgroundLogSink::~BackgroundLogSink() {
    if (_thread.joinable()) {
        {
            const std::lock_guard lock(_mutex);
            // Set under the lock, so Work cannot miss it between testing its condition and going
            // to sleep.
            _stopping = true;
        }
        _wake.notify_all();
        _thread.join();
    }
    std::fclose(_file);
}

void BackgroundLogSink::sink_it_(const spdlog::details::log_msg& msg) {
    spdlog::memory_buf_t formatted;
    formatter_->format(msg, formatted);
    std::unique_lock lock(_mutex);
    _lines.emplace_back(formatted.data(), formatted.size());
    if (_mode == WorkerMode::Inline) {
        WriteQueued(lock);
        return;
    }
    lock.unlock();
    _wake.notify_one();
}

void BackgroundLogSink::flush_() {
    std::unique_lock lock(_mutex);
    _flushWanted = true;
    if (_mode == WorkerMode::Inline) {
        WriteQueued(lock);
        return;
    }
    lock.unlock();
    _wake.notify_one();
}

void BackgroundLogSink::Drain() {
    std::unique_lock lock(_mutex);
    // An empty queue is not enough: WriteQueued takes the lines out before writing them, and _busy
    // covers that gap.
    _idle.wait(lock, [this] { return _lines.empty() && !_flushWanted && !_busy; });
}

void BackgroundLogSink::Work() {
    std::unique_lock lock(_mutex);
    while (true) {
        _wake.wait(lock, [this] { return _stopping || _flushWanted || !_lines.empty(); });
        // Stopping waits until the queued lines and a requested flush are done.
        if (_stopping && _lines.empty() && !_flushWanted) {
            break;
        }
        WriteQueued(lock);
    }
    std::fflush(_file);
}

void BackgroundLogSink::WriteQueued(std::unique_lock<std::mutex>& lock) {
    // Taking the whole queue lets logging calls add lines while this batch is written unlocked.
    std::deque<std::string> lines = std::exchange(_lines, {});
    _flushWanted = false;
    _busy = true;
    lock.unlock();
    for (const std::string& line : lines) {
        std::fwrite(line.data(), 1, line.size(), _file);
    }
    // Each batch reaches the system at once, so a crash loses at most what is still queued.
    std::fflush(_file);
    lock.lock();
    _busy = false;
    _idle.notify_all();
}

}  // namespace engine
