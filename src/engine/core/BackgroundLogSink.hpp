#pragma once

#include "engine/core/WorkerThreads.hpp"

#include <spdlog/details/null_mutex.h>
#include <spdlog/sinks/base_sink.h>

#include <condition_variable>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

namespace engine {

// A log file for the window: lines are formatted on the logging thread and appended to the file
// by a thread of its own, so that a frame never waits for the disk. Everything logged is in the
// file once the sink is gone. Inline, where there are no threads, each line is appended on the
// logging thread before the logging call returns. Throws spdlog::spdlog_ex when the file cannot
// be opened.
class BackgroundLogSink final : public spdlog::sinks::base_sink<spdlog::details::null_mutex> {
public:
    explicit BackgroundLogSink(const std::filesystem::path& file, WorkerMode mode = kDefaultWorkerMode);
    ~BackgroundLogSink() override;
    BackgroundLogSink(const BackgroundLogSink&) = delete;
    BackgroundLogSink& operator=(const BackgroundLogSink&) = delete;

    // Blocks until every line so far is written (for shutdown and tests).
    void Drain();

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override;
    void flush_() override;

private:
    void Work();
    // Writes what is queued, with the lock held on entry and on return but not while writing.
    void WriteQueued(std::unique_lock<std::mutex>& lock);

    const WorkerMode _mode;
    std::FILE* _file = nullptr;
    std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    std::deque<std::string> _lines;
    bool _flushWanted = false;
    bool _busy = false;
    bool _stopping = false;
    std::thread _thread;  // started once everything it reads exists; none inline
};

}  // namespace engine
