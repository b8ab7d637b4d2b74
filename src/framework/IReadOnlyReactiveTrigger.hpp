// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Subscription.hpp"

#include <functional>

namespace Tamber::Reactive {

// What a listener may do with a trigger: subscribe to future signals.
class IReadOnlyReactiveTrigger {
public:
    virtual ~IReadOnlyReactiveTrigger() = default;
    [[nodiscard]] virtual engine::Subscription Subscribe(std::function<void()> action) = 0;
};

}  // namespace Tamber::Reactive
