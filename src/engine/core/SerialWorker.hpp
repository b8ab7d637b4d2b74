// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/WorkerThreads.hpp"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace engine {

// Runs jobs one after another, in the order they were posted, on a thread of its own, so that the
// caller never waits for them. Every job posted is run before the worker is destroyed. `whenIdle`
// runs on the worker each time the queue has run dry (a log flushes its file there, once a batch).
// Inline, where there are no threads, Post runs the job and then `whenIdle` on the caller's thread
// before it returns.
class SerialWorker final {
public:
    using Job = std::function<void()>;

    explicit SerialWorker(WorkerMode mode = kDefaultWorkerMode, Job whenIdle = {});
    ~SerialWorker();
    SerialWorker(const SerialWorker&) = delete;
    SerialWorker& operator=(const SerialWorker&) = delete;

    void Post(Job job);
    // Blocks until every job posted so far has run.
    void Wait();

private:
    void Work();

    const WorkerMode _mode;
    const Job _whenIdle;
    std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    std::deque<Job> _jobs;
    bool _busy = false;
    bool _stopping = false;
    std::thread _thread;  // started once everything it reads exists; none inline
};

}  // namespace engine
