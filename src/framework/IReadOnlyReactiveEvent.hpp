// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Subscription.hpp"

#include <functional>

namespace Tamber::Reactive {

// What a listener may do with an event. The game's own parts use SubscribeWithSkip, so they never
// see a stale or default value, only what is notified after they subscribed.
template <class... Ts>
class IReadOnlyReactiveEvent {
public:
    using Action = std::function<void(const Ts&...)>;

    virtual ~IReadOnlyReactiveEvent() = default;

    // Called at once with the current value, then on every Notify.
    [[nodiscard]] virtual engine::Subscription Subscribe(Action action) = 0;
    // Called on every later Notify, not at subscription.
    [[nodiscard]] virtual engine::Subscription SubscribeWithSkip(Action action) = 0;
    // Called on the first later Notify only; then the subscription ends by itself.
    [[nodiscard]] virtual engine::Subscription SubscribeOnceWithSkip(Action action) = 0;
};

}  // namespace Tamber::Reactive
