#pragma once

#include "engine/core/WorkerThreads.hpp"

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

namespace engine {

// Asks the disk to keep a file off the caller's thread: after each Request the file's written data
// is flushed (fdatasync) soon, without the caller waiting. What was written before a flush began is
// kept through a power cut once it ends; a file that does not exist yet is skipped. The last
// request is served before the object is destroyed. Inline, where there are no threads, each
// request is served on the caller's thread before Request returns.
class BackgroundFileSync final {
public:
    explicit BackgroundFileSync(std::filesystem::path file, WorkerMode mode = kDefaultWorkerMode);
    ~BackgroundFileSync();
    BackgroundFileSync(const BackgroundFileSync&) = delete;
    BackgroundFileSync& operator=(const BackgroundFileSync&) = delete;

    void Request();
    // Blocks until every request made so far has been served (for tests).
    void Wait();
    // How many flushes have ended, for tests.
    int flushes() const;

private:
    void Work();
    // Serves the request, with the lock held on entry and on return but not while flushing.
    void Serve(std::unique_lock<std::mutex>& lock);

    const std::filesystem::path _file;
    const WorkerMode _mode;
    mutable std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _served;
    bool _requested = false;
    bool _busy = false;
    bool _stopping = false;
    int _flushes = 0;
    std::thread _thread;  // started once everything it reads exists; none inline
};

}  // namespace engine
