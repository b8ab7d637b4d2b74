// SPDX-License-Identifier: MIT
#include "engine/core/CoalescingWorker.hpp"

#include <utility>

namespace engine {

CoalescingWorker::CoalescingWorker(std::function<void()> job, const WorkerMode mode)
    : _job(std::move(job)), _worker(mode) {}

void CoalescingWorker::Request() {
    if (_pending.exchange(true)) {
        return;  // the run already posted will see this request's work
    }
    _worker.Post([this] {
        _pending = false;
        _job();
        ++_runs;
    });
}

}  // namespace engine
