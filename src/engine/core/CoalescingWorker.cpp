#include "engine/core/CoalescingWorker.hpp"

#include <utility>

namespace engine {

CoalescingWorker::CoalescingWorker(std::function<void()> job, const WorkerMode mode)
    : _job(std::move(job)), _mode(mode) {
    if (_mode == WorkerMode::Thread) {
        _thread = std::thread([this] { Work(); });
    }
}

CoalescingWorker::~CoalescingWorker() {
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

void CoalescingWorker::Request() {
    std::unique_lock lock(_mutex);
    _requested = true;
    if (_mode == WorkerMode::Inline) {
        Serve(lock);
        return;
    }
    lock.unlock();
    _wake.notify_one();
}

void CoalescingWorker::Wait() {
    std::unique_lock lock(_mutex);
    _served.wait(lock, [this] { return !_requested && !_busy; });
}

int CoalescingWorker::runs() const {
    const std::lock_guard lock(_mutex);
    return _runs;
}

void CoalescingWorker::Work() {
    std::unique_lock lock(_mutex);
    while (true) {
        _wake.wait(lock, [this] { return _requested || _stopping; });
        if (!_requested) {
            return;
        }
        Serve(lock);
    }
}

void CoalescingWorker::Serve(std::unique_lock<std::mutex>& lock) {
    _requested = false;
    _busy = true;
    lock.unlock();
    _job();
    lock.lock();
    _busy = false;
    ++_runs;
    _served.notify_all();
}

}  // namespace engine
