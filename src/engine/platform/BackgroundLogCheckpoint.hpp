#pragma once

#include "engine/core/CoalescingWorker.hpp"
#include "engine/core/WorkerThreads.hpp"

#include <filesystem>

namespace engine {

// Moves a store's write-ahead log into its main file off the caller's thread: after each Request
// a passive checkpoint runs soon on a connection of its own, so it never waits for the game's
// connection nor holds it up, and what it moved no longer depends on the log. A store that does
// not exist is skipped. The last request is served before the object is destroyed. Inline, where
// there are no threads, each request is served on the caller's thread before Request returns.
class BackgroundLogCheckpoint final {
public:
    explicit BackgroundLogCheckpoint(std::filesystem::path store, WorkerMode mode = kDefaultWorkerMode);
    BackgroundLogCheckpoint(const BackgroundLogCheckpoint&) = delete;
    BackgroundLogCheckpoint& operator=(const BackgroundLogCheckpoint&) = delete;

    void Request() { _worker.Request(); }
    // Blocks until every request made so far has been served (for tests, and before the store's
    // files are moved).
    void Wait() { _worker.Wait(); }
    // How many checkpoints have ended, for tests.
    int checkpoints() const { return _worker.runs(); }

private:
    CoalescingWorker _worker;
};

}  // namespace engine
