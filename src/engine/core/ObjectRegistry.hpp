// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/InstanceId.hpp"

#include <cstdint>
#include <vector>

namespace engine {

// Generation-checked slots behind every engine object, so that a weak reference can ask whether
// its object still exists without owning it. Slots are reused; a reused slot gets a new generation.
// Main thread only, like everything that touches engine objects.
class ObjectRegistry {
public:
    static InstanceId Register();
    static void Release(InstanceId id);
    static bool IsAlive(InstanceId id) noexcept;

private:
    static ObjectRegistry& Instance() noexcept;

    std::vector<std::uint32_t> _generations;
    std::vector<std::uint32_t> _freeSlots;
};

}  // namespace engine
