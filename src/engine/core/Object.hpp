// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/InstanceId.hpp"

namespace engine {

// Base of everything the scene owns (game objects and components): gives it an id that weak
// references test for aliveness.
class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    InstanceId instanceId() const noexcept { return _instanceId; }

protected:
    Object();
    virtual ~Object();

private:
    InstanceId _instanceId;
};

}  // namespace engine
