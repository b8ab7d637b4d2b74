// SPDX-License-Identifier: MIT
#pragma once

#include <functional>

namespace engine {

template <class T>
struct Observer {
    std::function<void(const T&)> onNext;
    std::function<void()> onCompleted;
};

// The value of a stream that carries no data.
struct Unit {
    friend bool operator==(Unit, Unit) = default;
};

}  // namespace engine
