// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;

// The component types that object templates may name, each with its factory.
class ComponentRegistry {
public:
    template <class T>
    void Register(std::string typeName) {
        // Registering a name again replaces its factory; T must be default-constructible and
        // derive from Component.
        _factories.insert_or_assign(std::move(typeName),
                                    [] { return std::unique_ptr<Component>(std::make_unique<T>()); });
    }

    bool Contains(std::string_view typeName) const { return _factories.find(typeName) != _factories.end(); }
    std::unique_ptr<Component> Create(std::string_view typeName) const;
    std::vector<std::string> typeNames() const;

private:
    // The std::less<> comparator lets find take a string_view without first building a string.
    std::map<std::string, std::function<std::unique_ptr<Component>()>, std::less<>> _factories;
};

}  // namespace engine
