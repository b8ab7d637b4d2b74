// SPDX-License-Identifier: MIT
#include "engine/time/Task.hpp"

#include "engine/core/DescribeException.hpp"
#include "engine/core/Log.hpp"
#include "engine/time/Time.hpp"

#include <fmt/format.h>

namespace engine {

Task& Task::operator=(Task&& other) noexcept {
    if (this != &other) {
        Cancel();
        _handle = std::exchange(other._handle, nullptr);
    }
    return *this;
}

void Task::OnCompleted(std::function<void()> callback) {
    if (done()) {
        callback();
        return;
    }
    _handle.promise().completionCallbacks.push_back(std::move(callback));
}

void Task::Cancel() noexcept {
    if (!_handle) {
        return;
    }
    Handle handle = std::exchange(_handle, nullptr);  // not const: older libraries destroy only a mutable one
    promise_type& promise = handle.promise();
    if (handle.done()) {
        promise.ReportError();
    } else if (Time::HasCurrent()) {
        // Possibly cancelled from inside itself: it may run on to its next wait, but nobody hears
        // of its end and nothing resumes it after that.
        promise.completionCallbacks.clear();
        promise.continuation = nullptr;
        if (Time::Current().scheduler().DestroyWhenSuspended(handle)) {
            return;
        }
    }
    handle.destroy();
}

void Task::SetOwnerName(std::string ownerName) {
    if (!_handle) {
        return;
    }
    promise_type& promise = _handle.promise();
    promise.ownerName = std::move(ownerName);
    if (_handle.done()) {
        promise.ReportError();
    }
}

void Task::promise_type::ReportError() noexcept {
    if (!error || errorReported) {
        return;
    }
    errorReported = true;
    try {
        Log::Error(fmt::format("Error in a coroutine of {}: {}", ownerName.empty() ? "an unnamed owner" : ownerName,
                               DescribeException(error)));
    } catch (...) {
        // Logging must never take the game down while a coroutine ends.
    }
}

}  // namespace engine
