// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/SerialWorker.hpp"
#include "engine/core/WorkerThreads.hpp"

#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

// Writes small files off the frame's thread, so that a slow disk never holds up a frame. Each
// write replaces the whole file through a temporary one and a rename, so a crash leaves the old
// file or the new one, never half of one; of several writes waiting for one file only the last
// is made. Everything waiting is written before the writer is destroyed. Inline, where there are
// no threads, each write is made on the caller's thread before Write returns.
class BackgroundFileWriter final {
public:
    explicit BackgroundFileWriter(WorkerMode mode = kDefaultWorkerMode) : _worker(mode) {}
    BackgroundFileWriter(const BackgroundFileWriter&) = delete;
    BackgroundFileWriter& operator=(const BackgroundFileWriter&) = delete;

    void Write(const std::filesystem::path& file, std::string contents);
    // Blocks until everything handed over so far is on disk (for tests and shutdown).
    void Flush() { _worker.Wait(); }
    // What could not be written since the last call, one line each; the caller logs them, since
    // the log belongs to the main thread.
    std::vector<std::string> TakeFailures();

private:
    // Writes what is waiting; on the worker.
    void WriteWaiting();

    std::mutex _mutex;  // guards the two below, shared with the worker
    std::map<std::filesystem::path, std::string> _waiting;
    std::vector<std::string> _failures;
    SerialWorker _worker;  // last: it ends first, writing what is left while the rest still exists
};

}  // namespace engine
