// SPDX-License-Identifier: MIT
#pragma once

#include "engine/rx/IReadOnlyReactiveProperty.hpp"

namespace engine {

// An observable value that its holder may also change.
template <class T>
class IReactiveProperty : public IReadOnlyReactiveProperty<T> {
public:
    // Notifies subscribers only when the value differs from the current one.
    virtual void SetValue(T value) = 0;
    virtual void SetValueAndForceNotify(T value) = 0;
};

}  // namespace engine
