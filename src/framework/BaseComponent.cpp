// SPDX-License-Identifier: MIT
#include "framework/BaseComponent.hpp"

#include "engine/core/Log.hpp"
#include "framework/DisposableAwaiter.hpp"
#include "framework/TaskAwaiter.hpp"

#include <fmt/format.h>

#include <utility>
#include <vector>

namespace Tamber::Framework {

// Gathers a component's pending awaiters and tasks in one table and cancels them when the
// component is destroyed. Both overloads turn their argument into a disposable awaiter and file it
// through Keep; an empty argument is logged and gives null.
std::shared_ptr<IDisposableAwaiter> BaseComponent::KeepOperation(const std::shared_ptr<IAwaiter>& awaiter) {
    if (!awaiter) {
        engine::Log::Error(fmt::format("can't keep null awaiter ({})", name()));
        return nullptr;
    }
    return Keep(AsDisposable(awaiter));
}

std::shared_ptr<IDisposableAwaiter> BaseComponent::KeepOperation(engine::Task task) {
    if (!task.valid()) {
        engine::Log::Error(fmt::format("can't keep null task ({})", name()));
        return nullptr;
    }
    task.SetOwnerName(name());
    return Keep(AsDisposable(std::move(task)));
}

std::shared_ptr<IDisposableAwaiter> BaseComponent::Keep(const std::shared_ptr<IDisposableAwaiter>& awaiter) {
    _operations.Add(awaiter);
    return awaiter;
}

void BaseComponent::OnDestroy() {
    // Cancelling comes first, so the code waiting on these operations is dropped before
    // ReleaseFields empties the fields it might use.
    _operations.CancelAll();
    ReleaseFields();
}

}  // namespace Tamber::Framework
