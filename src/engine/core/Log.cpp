// SPDX-License-Identifier: MIT
#include "engine/core/Log.hpp"

#include "engine/core/BackgroundLogSink.hpp"
#include "engine/core/WorkerThreads.hpp"

#include <fmt/format.h>
#include <spdlog/details/null_mutex.h>
#include <spdlog/logger.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace engine {
namespace {

constexpr const char* kLoggerName = "convoy";

LogLevel ToLogLevel(const spdlog::level::level_enum level) {
    switch (level) {
        case spdlog::level::trace:
        case spdlog::level::debug:
            return LogLevel::Debug;
        case spdlog::level::info:
            return LogLevel::Info;
        case spdlog::level::warn:
            return LogLevel::Warning;
        default:
            return LogLevel::Error;
    }
}

spdlog::level::level_enum ToSpdlogLevel(const LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return spdlog::level::debug;
        case LogLevel::Info:
            return spdlog::level::info;
        case LogLevel::Warning:
            return spdlog::level::warn;
        case LogLevel::Error:
            return spdlog::level::err;
    }
    return spdlog::level::err;
}

// Hands each line to the registered listeners. It delivers to a snapshot of the table, so a
// listener may add or remove listeners (a LogCapture ending) while a line is on its way.
class ListenerSink final : public spdlog::sinks::base_sink<spdlog::details::null_mutex> {
public:
    std::uint64_t Add(Log::Listener listener) {
        const auto id = _nextId++;
        _listeners.emplace_back(id, std::make_shared<const Log::Listener>(std::move(listener)));
        return id;
    }

    void Remove(const std::uint64_t id) {
        std::erase_if(_listeners, [id](const auto& entry) { return entry.first == id; });
    }

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        if (_listeners.empty()) {
            return;
        }
        const auto level = ToLogLevel(msg.level);
        const std::string_view text(msg.payload.data(), msg.payload.size());
        const auto snapshot = _listeners;
        for (const auto& [id, listener] : snapshot) {
            (*listener)(level, text);
        }
    }

    void flush_() override {}

private:
    std::vector<std::pair<std::uint64_t, std::shared_ptr<const Log::Listener>>> _listeners;
    std::uint64_t _nextId = 1;
};

struct LogState {
    std::shared_ptr<spdlog::sinks::stderr_color_sink_st> console;
    std::shared_ptr<ListenerSink> listeners;
    std::shared_ptr<spdlog::sinks::sink> file;
    std::shared_ptr<spdlog::logger> logger;
};

LogState MakeState() {
    LogState state;
    state.console = std::make_shared<spdlog::sinks::stderr_color_sink_st>();
    state.console->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
    state.console->set_level(ToSpdlogLevel(Log::kDefaultConsoleLevel));
    state.listeners = std::make_shared<ListenerSink>();
    state.listeners->set_level(spdlog::level::trace);

    const spdlog::sinks_init_list sinks{state.console, state.listeners};
    state.logger = std::make_shared<spdlog::logger>(kLoggerName, sinks);
    state.logger->set_level(spdlog::level::trace);
    // An error line may be the last one before a crash, so it must already be on disk.
    state.logger->flush_on(spdlog::level::err);
    // spdlog would print a sink's failure to stderr and carry on; we let it reach the caller like
    // any other error. The handler only ever runs inside spdlog's catch block, so rethrow is safe.
    state.logger->set_error_handler([](const std::string&) { throw; });

    spdlog::drop(kLoggerName);
    spdlog::register_logger(state.logger);
    return state;
}

LogState& State() {
    static LogState state = MakeState();
    return state;
}

void Write(const spdlog::level::level_enum level, const std::string_view text) {
    // The string_view_t overload logs the text verbatim instead of treating it as a format.
    State().logger->log(spdlog::source_loc{}, level, spdlog::string_view_t(text.data(), text.size()));
}

}  // namespace

void Log::Debug(const std::string_view text) { Write(spdlog::level::debug, text); }

void Log::Info(const std::string_view text) { Write(spdlog::level::info, text); }

void Log::Warning(const std::string_view text) { Write(spdlog::level::warn, text); }

void Log::Error(const std::string_view text) { Write(spdlog::level::err, text); }

void Log::OpenFile(const std::filesystem::path& file, const bool inBackground) {
    CloseFile();
#if defined(__EMSCRIPTEN__)
    // A page's log is the browser's console: a file would only be copied into the browser's
    // storage with every save, growing visit after visit.
    (void)file;
    (void)inBackground;
    return;
#endif

    // spdlog would create missing folders; making them is the caller's business, so a missing
    // folder counts as a failure to open.
    const auto folder = file.parent_path();
    std::error_code error;
    if (!folder.empty() && !std::filesystem::is_directory(folder, error)) {
        Warning(fmt::format("Cannot open the log file '{}': its folder does not exist; going on without a log file",
                            file.string()));
        return;
    }
    // Opening a FIFO or a device to append would wait for a reader that may never come.
    if (const auto status = std::filesystem::status(file, error);
        std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        Warning(fmt::format("Cannot open the log file '{}': it is not a regular file; going on without a log file",
                            file.string()));
        return;
    }

    std::shared_ptr<spdlog::sinks::sink> sink;
    try {
        // Without worker threads the background sink could only write on this thread anyway.
        if (inBackground && kWorkerThreadsAvailable) {
            sink = std::make_shared<BackgroundLogSink>(file);
        } else {
            sink = std::make_shared<spdlog::sinks::basic_file_sink_st>(file.string(), false);
        }
    } catch (const spdlog::spdlog_ex& failure) {
        Warning(fmt::format("Cannot open the log file '{}' ({}); going on without a log file", file.string(),
                            failure.what()));
        return;
    }
    sink->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
    sink->set_level(spdlog::level::trace);

    auto& state = State();
    state.logger->sinks().push_back(sink);
    state.file = std::move(sink);
}

void Log::CloseFile() {
    auto& state = State();
    if (!state.file) {
        return;
    }
    state.file->flush();
    std::erase(state.logger->sinks(), state.file);
    state.file.reset();  // a background file writes what is queued as it goes
}

void Log::SetConsoleLevel(const LogLevel level) { State().console->set_level(ToSpdlogLevel(level)); }

LogLevel Log::ConsoleLevel() { return ToLogLevel(State().console->level()); }

Subscription Log::AddListener(Listener listener) {
    const std::shared_ptr<ListenerSink>& sink = State().listeners;
    const std::uint64_t id = sink->Add(std::move(listener));
    // A handle may outlive the log's own state at the very end of the process.
    return MakeSubscription([weakSink = std::weak_ptr<ListenerSink>(sink), id] {
        if (const auto alive = weakSink.lock()) {
            alive->Remove(id);
        }
    });
}

}  // namespace engine
