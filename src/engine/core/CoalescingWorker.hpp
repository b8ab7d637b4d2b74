#pragma once

#include "engine/core/WorkerThreads.hpp"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace engine {

// Runs one job off the caller's thread whenever it is asked to, never making the caller wait:
// requests made while the job runs are served together by the next run, so a burst costs two. The
// last request is served before the object is destroyed. Inline, where there are no threads, each
// request runs the job on the caller's thread before Request returns.
class CoalescingWorker final {
public:
    CoalescingWorker(std::function<void()> job, WorkerMode mode);
    ~CoalescingWorker();
    CoalescingWorker(const CoalescingWorker&) = delete;
    CoalescingWorker& operator=(const CoalescingWorker&) = delete;

    void Request();
    // Blocks until every request made so far has been served.
    void Wait();
    // How many runs of the job have ended.
    int runs() const;

private:
    void Work();
    // Runs the job, with the lock held on entry and on return but not while the job runs.
    void Serve(std::unique_lock<std::mutex>& lock);

    const std::function<void()> _job;
    const WorkerMode _mode;
    mutable std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _served;
    bool _requested = false;
    bool _busy = false;
    bool _stopping = false;
    int _runs = 0;
    std::thread _thread;  // started once everything it reads exists; none inline
};

}  // namespace engine
