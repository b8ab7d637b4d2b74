// SPDX-License-Identifier: MIT
#include "engine/core/SerialWorker.hpp"

#include <utility>

namespace engine {

// Feeds posted jobs through a mutex-guarded queue to one thread, which takes the whole queue as a
// batch, runs it unlocked, then calls the idle callback. Wait watches both the queue and the busy
// flag, since a batch being run has already left the queue. Destruction sets the stop flag and
// joins, and the loop exits only once the queue is empty.
SerialWorker::SerialWorker(const WorkerMode mode, Job whenIdle) : _mode(mode), _whenIdle(std::move(whenIdle)) {
    if (_mode == WorkerMode::Thread) {
        _thread = std::thread([this] { Work(); });
    }
}

SerialWorker::~SerialWorker() {
    if (!_thread.joinable()) {
        return;  // inline: every job ran when it was posted
    }
    {
        const std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_one();
    _thread.join();
}

void SerialWorker::Post(Job job) {
    if (_mode == WorkerMode::Inline) {
        job();
        if (_whenIdle) {
            _whenIdle();
        }
        return;
    }
    {
        const std::lock_guard lock(_mutex);
        _jobs.push_back(std::move(job));
    }
    _wake.notify_one();
}

void SerialWorker::Wait() {
    std::unique_lock lock(_mutex);
    _idle.wait(lock, [this] { return _jobs.empty() && !_busy; });
}

void SerialWorker::Work() {
    std::unique_lock lock(_mutex);
    while (true) {
        _wake.wait(lock, [this] { return _stopping || !_jobs.empty(); });
        if (_jobs.empty()) {
            return;  // stopping with nothing left to run
        }
        std::deque<Job> batch = std::exchange(_jobs, {});
        // Set under the same lock that emptied the queue, so Wait cannot see an empty queue and
        // take it for finished work.
        _busy = true;
        lock.unlock();
        for (Job& job : batch) {
            job();
        }
        if (_whenIdle) {
            _whenIdle();
        }
        lock.lock();
        _busy = false;
        if (_jobs.empty()) {
            _idle.notify_all();
        }
    }
}

}  // namespace engine
