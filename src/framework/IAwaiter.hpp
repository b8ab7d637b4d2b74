// SPDX-License-Identifier: MIT
#pragma once

#include <functional>

namespace Tamber::Framework {

// A pending asynchronous operation that can tell when it has ended.
class IAwaiter {
public:
    virtual ~IAwaiter() = default;

    virtual bool IsCompleted() const = 0;
    virtual void GetResult() = 0;
    // Runs `continuation` when the operation ends; at once if it has already.
    virtual void OnCompleted(std::function<void()> continuation) = 0;
};

}  // namespace Tamber::Framework
