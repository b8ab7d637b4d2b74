// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/IDisposable.hpp"

#include <functional>
#include <memory>
#include <utility>

namespace engine {

// A subscription handle: disposing it detaches the callback. The handle is scoped, so dropping the
// last copy detaches as well; whoever wants the subscription to last keeps the handle (usually by
// giving it to its owner's AddUnsafe).
using Subscription = std::shared_ptr<IDisposable>;

// Runs an action once, on Dispose or when the last handle goes away.
class ActionDisposable final : public IDisposable {
public:
    explicit ActionDisposable(std::function<void()> action) : _action(std::move(action)) {}
    ActionDisposable(const ActionDisposable&) = delete;
    ActionDisposable& operator=(const ActionDisposable&) = delete;
    ~ActionDisposable() override { Dispose(); }

    void Dispose() override {
        if (auto action = std::exchange(_action, nullptr)) {
            action();
        }
    }

private:
    std::function<void()> _action;
};

inline Subscription MakeSubscription(std::function<void()> onDispose) {
    return std::make_shared<ActionDisposable>(std::move(onDispose));
}

}  // namespace engine
