// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/SerialWorker.hpp"
#include "engine/core/WorkerThreads.hpp"

#include <atomic>
#include <functional>

namespace engine {

// Runs one job off the caller's thread whenever it is asked to, never making the caller wait:
// requests made while the job runs are served together by the next run, so a burst costs two. The
// last request is served before the object is destroyed. Inline, where there are no threads, each
// request runs the job on the caller's thread before Request returns.
class CoalescingWorker final {
public:
    CoalescingWorker(std::function<void()> job, WorkerMode mode);
    CoalescingWorker(const CoalescingWorker&) = delete;
    CoalescingWorker& operator=(const CoalescingWorker&) = delete;

    void Request();
    // Blocks until every request made so far has been served.
    void Wait() { _worker.Wait(); }
    // How many runs of the job have ended.
    int runs() const { return _runs.load(); }

private:
    const std::function<void()> _job;
    std::atomic<bool> _pending{false};  // a run is posted and has not begun
    std::atomic<int> _runs{0};
    SerialWorker _worker;  // last: it ends first, serving what is left while the rest still exists
};

}  // namespace engine
