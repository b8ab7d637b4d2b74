// SPDX-License-Identifier: MIT
#pragma once

#include "engine/time/Coroutine.hpp"

#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// A coroutine that starts at once (eagerly) and runs on the main thread, suspending at the
// scheduler's awaitables (next frame, end of frame, delays). The Task owns the coroutine: destroying
// it while the coroutine is suspended cancels it, so that code after the wait never runs and every
// local is released. Owners (components, presenters) keep their tasks and drop them when they die.
class [[nodiscard]] Task {
public:
    struct promise_type;
    using Handle = CoroutineHandle<promise_type>;

    Task() = default;
    Task(Task&& other) noexcept : _handle(std::exchange(other._handle, nullptr)) {}
    Task& operator=(Task&& other) noexcept;
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Cancel(); }

    // True once the coroutine has run to its end (or failed), and for an empty task.
    bool done() const noexcept { return !_handle || _handle.done(); }
    // False for an empty task (default-constructed, moved from or cancelled).
    bool valid() const noexcept { return _handle != nullptr; }

    // Runs `callback` when the coroutine ends; at once if it already has. Cancelling never calls it.
    void OnCompleted(std::function<void()> callback);

    // Ends the coroutine where it waits. Safe to call at any time, also on a finished task.
    void Cancel() noexcept;

    // Names the owner in the error line of a coroutine that fails; reports a failure that happened
    // before the owner was known (during the eager first run).
    void SetOwnerName(std::string ownerName);

    // Lets another coroutine wait for this one; a failure is rethrown to the waiting coroutine.
    auto operator co_await() noexcept;

private:
    explicit Task(Handle handle) noexcept : _handle(handle) {}

    Handle _handle = nullptr;
};

struct Task::promise_type {
    CoroutineHandle<> continuation;
    std::vector<std::function<void()>> completionCallbacks;
    std::exception_ptr error;
    std::string ownerName;
    bool errorReported = false;

    Task get_return_object() noexcept { return Task(Handle::from_promise(*this)); }
    SuspendNever initial_suspend() const noexcept { return {}; }
    auto final_suspend() noexcept;
    void return_void() const noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }

    // Logs the failure once. A failure with no waiting coroutine and no owner yet is held back until
    // the owner names itself or the task is dropped, so the line can say whose coroutine failed.
    void ReportError() noexcept;
};

namespace detail {

struct TaskFinalAwaiter {
    bool await_ready() const noexcept { return false; }
    CoroutineHandle<> await_suspend(Task::Handle finished) noexcept {
        Task::promise_type& promise = finished.promise();
        // Take everything out of the frame first: a completion callback may destroy the task,
        // and with it this frame.
        const CoroutineHandle<> continuation = promise.continuation;
        std::vector<std::function<void()>> callbacks = std::move(promise.completionCallbacks);
        if (!continuation && !promise.ownerName.empty()) {
            promise.ReportError();
        }
        for (auto& callback : callbacks) {
            callback();
        }
        return continuation ? continuation : NoopCoroutine();
    }
    void await_resume() const noexcept {}
};

struct TaskAwaiter {
    Task::Handle awaited;

    bool await_ready() const noexcept { return !awaited || awaited.done(); }
    void await_suspend(CoroutineHandle<> waiting) const noexcept { awaited.promise().continuation = waiting; }
    void await_resume() const {
        if (awaited && awaited.promise().error && !awaited.promise().errorReported) {
            awaited.promise().errorReported = true;
            std::rethrow_exception(awaited.promise().error);
        }
    }
};

}  // namespace detail

inline auto Task::promise_type::final_suspend() noexcept { return detail::TaskFinalAwaiter{}; }

inline auto Task::operator co_await() noexcept { return detail::TaskAwaiter{_handle}; }

}  // namespace engine
