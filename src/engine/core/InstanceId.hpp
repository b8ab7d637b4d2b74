// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

namespace engine {

// Names one engine object for as long as it lives; a destroyed object's id never comes alive again.
struct InstanceId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 means "no object"

    friend bool operator==(InstanceId, InstanceId) = default;
};

}  // namespace engine
