// SPDX-License-Identifier: MIT
#pragma once

#include "engine/rx/Observable.hpp"

#include <functional>

namespace engine {

// What a listener may do with an observable value: read it and subscribe (with replay).
template <class T>
class IReadOnlyReactiveProperty {
public:
    virtual ~IReadOnlyReactiveProperty() = default;

    virtual const T& Value() const = 0;
    // Calls `onNext` at once with the current value, then on every change.
    [[nodiscard]] virtual Subscription Subscribe(std::function<void(const T&)> onNext,
                                                 std::function<void()> onCompleted = {}) = 0;
    virtual Observable<T> AsObservable() = 0;
};

}  // namespace engine
