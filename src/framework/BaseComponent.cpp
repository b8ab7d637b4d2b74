/*
 * Turns whatever a component waits on, an awaiter or a task, into one disposable form and records
 * it in the component's table of pending operations. Both KeepOperation overloads refuse an empty
 * argument with an error line and a null result, then meet in Keep. OnDestroy cancels what is
 * still in that table.
 */
#include "framework/BaseComponent.hpp"

#include "engine/core/Log.hpp"
#include "framework/TaskAwaiter.hpp"

#include <fmt/format.h>

#include <utility>
#include <vector>

namespace Tamber::Framework {

namespace {

// Gives a plain awaiter a Dispose: it silences the continuation through a shared flag, while the
// inner operation itself runs on.
class KeptAwaiter final : public IDisposableAwaiter {
public:
    explicit KeptAwaiter(std::shared_ptr<IAwaiter> inner) : _inner(std::move(inner)) {}
    KeptAwaiter(const KeptAwaiter&) = delete;
    KeptAwaiter& operator=(const KeptAwaiter&) = delete;
    ~KeptAwaiter() override { *_alive = false; }

    bool IsCompleted() const override { return _inner->IsCompleted(); }
    void GetResult() override { _inner->GetResult(); }
    void OnCompleted(std::function<void()> continuation) override {
        // Captures the flag by value and not `this`, because the inner awaiter may call back after
        // this wrapper is gone.
        _inner->OnCompleted([alive = _alive, continuation = std::move(continuation)] {
            if (*alive) {
                continuation();
            }
        });
    }
    void Dispose() override { *_alive = false; }

private:
    std::shared_ptr<IAwaiter> _inner;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace

std::shared_ptr<IDisposableAwaiter> BaseComponent::KeepOperation(const std::shared_ptr<IAwaiter>& awaiter) {
    if (!awaiter) {
        engine::Log::Error(fmt::format("can't keep null awaiter ({})", name()));
        return nullptr;
    }
    auto disposable = std::dynamic_pointer_cast<IDisposableAwaiter>(awaiter);
    return Keep(disposable ? disposable : std::make_shared<KeptAwaiter>(awaiter));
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
    // Add stores the entry before it registers the completion, so an operation that has already
    // ended removes itself again at once.
    _operations.Add(awaiter);
    return awaiter;
}

void BaseComponent::OnDestroy() {
    // Cancelling comes first, so that no kept operation resumes on fields that ReleaseFields has
    // already emptied.
    _operations.CancelAll();
    ReleaseFields();
}

}  // namespace Tamber::Framework
