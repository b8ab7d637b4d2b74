#pragma once

#include "engine/core/WorkerThreads.hpp"

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

namespace engine {

// Moves a store's write-ahead log into its main file off the caller's thread: after each Request
// a passive checkpoint runs soon on a connection of its own, so it never waits for the game's
// connection nor holds it up, and what it moved no longer depends on the log. A store that does
// not exist is skipped. The last request is served before the object is destroyed. Inline, where
// there are no threads, each request is served on the caller's thread before Request returns.
class BackgroundLogCheckpoint final {
public:
    explicit BackgroundLogCheckpoint(std::filesystem::path store, WorkerMode mode = kDefaultWorkerMode);
    ~BackgroundLogCheckpoint();
    BackgroundLogCheckpoint(const BackgroundLogCheckpoint&) = delete;
    BackgroundLogCheckpoint& operator=(const BackgroundLogCheckpoint&) = delete;

    void Request();
    // Blocks until every request made so far has been served (for tests, and before the store's
    // files are moved).
    void Wait();
    // How many checkpoints have ended, for tests.
    int checkpoints() const;

private:
    void Work();
    // Serves the request, with the lock held on entry and on return but not while checkpointing.
    void Serve(std::unique_lock<std::mutex>& lock);

    const std::filesystem::path _store;
    const WorkerMode _mode;
    mutable std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _served;
    bool _requested = false;
    bool _busy = false;
    bool _stopping = false;
    int _checkpoints = 0;
    std::thread _thread;  // started once everything it reads exists; none inline
};

}  // namespace engine
