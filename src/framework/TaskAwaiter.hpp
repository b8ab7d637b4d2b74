// SPDX-License-Identifier: MIT
#pragma once

#include "engine/time/Task.hpp"
#include "framework/IDisposableAwaiter.hpp"

#include <memory>

namespace Tamber::Framework {

// A running coroutine as a disposable awaiter: disposing it cancels the coroutine where it waits.
class TaskAwaiter final : public IDisposableAwaiter {
public:
    explicit TaskAwaiter(engine::Task task) : _task(std::move(task)) {}

    bool IsCompleted() const override { return _task.done(); }
    void GetResult() override {}
    void OnCompleted(std::function<void()> continuation) override { _task.OnCompleted(std::move(continuation)); }
    void Dispose() override { _task.Cancel(); }

private:
    engine::Task _task;
};

inline std::shared_ptr<IDisposableAwaiter> AsDisposable(engine::Task task) {
    return std::make_shared<TaskAwaiter>(std::move(task));
}

}  // namespace Tamber::Framework
