// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/SerialWorker.hpp"
#include "engine/core/WorkerThreads.hpp"

#include <spdlog/details/null_mutex.h>
#include <spdlog/sinks/base_sink.h>

#include <cstdio>
#include <filesystem>
#include <memory>

namespace engine {

// A log file for the window: lines are formatted on the logging thread and appended to the file
// by a thread of its own, so that a frame never waits for the disk. Everything logged is in the
// file once the sink is gone. Inline, where there are no threads, each line is appended on the
// logging thread before the logging call returns. Throws spdlog::spdlog_ex when the file cannot
// be opened.
class BackgroundLogSink final : public spdlog::sinks::base_sink<spdlog::details::null_mutex> {
public:
    explicit BackgroundLogSink(const std::filesystem::path& file, WorkerMode mode = kDefaultWorkerMode);
    BackgroundLogSink(const BackgroundLogSink&) = delete;
    BackgroundLogSink& operator=(const BackgroundLogSink&) = delete;

    // Blocks until every line so far is written (for shutdown and tests).
    void Drain() { _worker.Wait(); }

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override;
    void flush_() override;

private:
    struct CloseFile {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };

    std::unique_ptr<std::FILE, CloseFile> _file;
    // Last: it ends first, writing what is left while the file is still open. Each batch reaches
    // the system at once, so a crash loses at most what is still queued.
    SerialWorker _worker;
};

}  // namespace engine
