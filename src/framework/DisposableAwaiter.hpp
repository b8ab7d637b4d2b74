// SPDX-License-Identifier: MIT
#pragma once

#include "framework/IAwaiter.hpp"
#include "framework/IDisposableAwaiter.hpp"

#include <functional>
#include <memory>

namespace Tamber::Framework {

// A plain awaiter seen through the disposable interface: disposing drops the continuation.
class DisposableAwaiter final : public IDisposableAwaiter {
public:
    explicit DisposableAwaiter(std::shared_ptr<IAwaiter> inner) : _inner(std::move(inner)) {}
    DisposableAwaiter(const DisposableAwaiter&) = delete;
    DisposableAwaiter& operator=(const DisposableAwaiter&) = delete;
    // The inner operation may outlive us; its continuation must then find nobody to call.
    ~DisposableAwaiter() override { *_alive = false; }

    bool IsCompleted() const override { return _inner->IsCompleted(); }
    void GetResult() override { _inner->GetResult(); }
    void OnCompleted(std::function<void()> continuation) override;
    void Dispose() override { *_alive = false; }

private:
    std::shared_ptr<IAwaiter> _inner;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

// The awaiter itself when it is disposable already, else the adapter around it.
std::shared_ptr<IDisposableAwaiter> AsDisposable(const std::shared_ptr<IAwaiter>& awaiter);

}  // namespace Tamber::Framework
