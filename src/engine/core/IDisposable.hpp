// SPDX-License-Identifier: MIT
#pragma once

namespace engine {

// Anything that holds a resource until it is disposed: subscriptions, entities, pending operations.
class IDisposable {
public:
    virtual ~IDisposable() = default;
    virtual void Dispose() = 0;
};

}  // namespace engine
