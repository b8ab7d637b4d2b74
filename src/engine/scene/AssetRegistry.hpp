// SPDX-License-Identifier: MIT
#pragma once

#include <any>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

// Named content assets (the catalogue, object templates) that template settings refer to by name.
class AssetRegistry {
public:
    template <class T>
    void Add(std::string name, std::shared_ptr<const T> asset) {
        _assets.insert_or_assign(std::move(name), std::any(std::move(asset)));
    }

    // The asset of that name and type, or null.
    template <class T>
    std::shared_ptr<const T> Find(std::string_view name) const {
        const auto found = _assets.find(name);
        if (found == _assets.end()) {
            return nullptr;
        }
        const auto* typed = std::any_cast<std::shared_ptr<const T>>(&found->second);
        return typed ? *typed : nullptr;
    }

    bool Contains(std::string_view name) const { return _assets.find(name) != _assets.end(); }

private:
    std::map<std::string, std::any, std::less<>> _assets;
};

}  // namespace engine
