// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/CoalescingWorker.hpp"
#include "engine/core/WorkerThreads.hpp"

#include <atomic>
#include <filesystem>

namespace engine {

// Moves a store's write-ahead log into its main file off the caller's thread: after each Request
// a passive checkpoint runs soon on a connection of its own, so it never waits for the game's
// connection nor holds it up, and what it moved no longer depends on the log. A store that does
// not exist is skipped. A log copied in full is started over by this thread's own commit, the one
// that waits for the disk, so the game's next save appends to it without waiting. The last request
// is served before the object is destroyed. Inline, where there are no threads, each request is
// served on the caller's thread before Request returns.
class BackgroundLogCheckpoint final {
public:
    explicit BackgroundLogCheckpoint(std::filesystem::path store, WorkerMode mode = kDefaultWorkerMode);
    BackgroundLogCheckpoint(const BackgroundLogCheckpoint&) = delete;
    BackgroundLogCheckpoint& operator=(const BackgroundLogCheckpoint&) = delete;

    void Request() { _worker.Request(); }
    // For closing: copies the whole log into the main file on the worker, waiting a little for
    // another program's lock or old read if it must, starts the log over there, and blocks until
    // that is done. True when what was committed before the call no longer depends on the log.
    bool Fold();
    // Blocks until every request made so far has been served (for tests, and before the store's
    // files are moved).
    void Wait() { _worker.Wait(); }
    // How many checkpoints have ended, for tests.
    int checkpoints() const { return _worker.runs(); }
    // Goes up by one as this thread tries for the store's write lock and again once it has let go
    // of it, so it is odd while the lock may be this thread's. A write that found the lock taken
    // while this stayed even and unchanged met another program's lock, not ours.
    unsigned lockTurns() const { return _lockTurns.load(); }

private:
    void Serve();

    const std::filesystem::path _store;
    std::atomic<unsigned> _lockTurns = 0;
    std::atomic<bool> _foldAsked = false;
    std::atomic<bool> _foldedAll = false;
    // Last: its thread reads the fields above until it is joined.
    CoalescingWorker _worker;
};

}  // namespace engine
