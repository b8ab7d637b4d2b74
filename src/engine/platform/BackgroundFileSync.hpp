// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/CoalescingWorker.hpp"
#include "engine/core/WorkerThreads.hpp"

#include <filesystem>

namespace engine {

// Asks the disk to keep a file off the caller's thread: after each Request the file's written data
// is flushed (fdatasync) soon, without the caller waiting. What was written before a flush began is
// kept through a power cut once it ends; a file that does not exist yet is skipped. The last
// request is served before the object is destroyed. Inline, where there are no threads, each
// request is served on the caller's thread before Request returns.
class BackgroundFileSync final {
public:
    explicit BackgroundFileSync(std::filesystem::path file, WorkerMode mode = kDefaultWorkerMode);
    BackgroundFileSync(const BackgroundFileSync&) = delete;
    BackgroundFileSync& operator=(const BackgroundFileSync&) = delete;

    void Request() { _worker.Request(); }
    // Blocks until every request made so far has been served (for tests).
    void Wait() { _worker.Wait(); }
    // How many flushes have ended, for tests.
    int flushes() const { return _worker.runs(); }

private:
    CoalescingWorker _worker;
};

}  // namespace engine
