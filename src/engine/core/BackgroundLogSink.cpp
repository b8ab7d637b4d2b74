// SPDX-License-Identifier: MIT
#include "engine/core/BackgroundLogSink.hpp"

#include <spdlog/common.h>

#include <cerrno>
#include <string>

namespace engine {

namespace {

// Formats log lines on the calling thread and hands them to a worker that appends them to the
// file. The jobs and the worker's flush callback borrow the raw FILE pointer that _file owns, so
// the worker must end first.
std::FILE* OpenToAppend(const std::filesystem::path& file) {
    std::FILE* opened = std::fopen(file.c_str(), "ab");
    if (!opened) {
        throw spdlog::spdlog_ex("cannot open " + file.string() + " to append to it", errno);
    }
    return opened;
}

}  // namespace

BackgroundLogSink::BackgroundLogSink(const std::filesystem::path& file, const WorkerMode mode)
    : _file(OpenToAppend(file)), _worker(mode, [file = _file.get()] { std::fflush(file); }) {}

void BackgroundLogSink::sink_it_(const spdlog::details::log_msg& msg) {
    spdlog::memory_buf_t formatted;
    formatter_->format(msg, formatted);
    // The job owns a copy of the line, since `formatted` is gone once this call returns.
    _worker.Post([file = _file.get(), line = std::string(formatted.data(), formatted.size())] {
        std::fwrite(line.data(), 1, line.size(), file);
    });
}

void BackgroundLogSink::flush_() {
    _worker.Post([] {});  // the worker flushes the file each time its queue runs dry
}

}  // namespace engine
