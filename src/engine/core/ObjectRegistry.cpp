// SPDX-License-Identifier: MIT
#include "engine/core/ObjectRegistry.hpp"

#include <cassert>

namespace engine {

// Hands out ids made of a slot index and a generation; an id is alive while its generation matches
// the slot's. Release raises the generation, which kills the old id, then lists the slot for
// Register to reuse before it grows the table.
ObjectRegistry& ObjectRegistry::Instance() noexcept {
    // Never destroyed, so that references checked during static teardown still find their slots.
    static auto* registry = new ObjectRegistry();
    return *registry;
}

InstanceId ObjectRegistry::Register() {
    ObjectRegistry& registry = Instance();
    if (!registry._freeSlots.empty()) {
        const std::uint32_t index = registry._freeSlots.back();
        registry._freeSlots.pop_back();
        return {index, registry._generations[index]};
    }
    registry._generations.push_back(1);
    return {static_cast<std::uint32_t>(registry._generations.size() - 1), 1};
}

// The id must be alive, or its slot could be listed twice and given to two objects. Releasing {3,
// 1} leaves slot 3 at generation 2, so its next owner gets {3, 2}.
void ObjectRegistry::Release(InstanceId id) {
    ObjectRegistry& registry = Instance();
    assert(IsAlive(id));
    std::uint32_t& generation = registry._generations[id.index];
    ++generation;
    if (generation == 0) {
        generation = 1;  // 0 stays reserved for "no object"
    }
    registry._freeSlots.push_back(id.index);
}

bool ObjectRegistry::IsAlive(InstanceId id) noexcept {
    const ObjectRegistry& registry = Instance();
    return id.generation != 0 && id.index < registry._generations.size() &&
           registry._generations[id.index] == id.generation;
}

}  // namespace engine
