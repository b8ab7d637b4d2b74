// SPDX-License-Identifier: MIT
#include "engine/scene/ComponentRegistry.hpp"

#include "engine/scene/Component.hpp"

namespace engine {

// Makes components by type name from a sorted map of factories; an unregistered name gives null,
// which the caller has to test for, and the listed names come out in sorted order.
std::unique_ptr<Component> ComponentRegistry::Create(std::string_view typeName) const {
    const auto found = _factories.find(typeName);
    return found == _factories.end() ? nullptr : found->second();
}

std::vector<std::string> ComponentRegistry::typeNames() const {
    std::vector<std::string> names;
    names.reserve(_factories.size());
    for (const auto& [name, factory] : _factories) {
        names.push_back(name);
    }
    return names;
}

}  // namespace engine
