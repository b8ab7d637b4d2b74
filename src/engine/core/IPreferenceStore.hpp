// SPDX-License-Identifier: MIT
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

// Durable key-value strings the game saves between runs (progress, coins, options).
class IPreferenceStore {
public:
    virtual ~IPreferenceStore() = default;

    // An absent key reads as the empty string, so callers need no special case for a first run.
    virtual std::string GetString(std::string_view key) const = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    using Entry = std::pair<std::string_view, std::string_view>;
    // Writes every entry or none of them, as one commit: records that must agree (the coins spent
    // and what they bought) never part, however the game ends in between.
    virtual void SetStrings(std::span<const Entry> entries) = 0;
    virtual bool HasKey(std::string_view key) const = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    // The game asks for this at moments it cares about (pause, level end); writes are durable
    // without it, so an implementation may treat it as a hint.
    virtual void Save() = 0;
    // Asked at a level's end: folds what is saved so far into the store's main file off the
    // game's thread, so damage to later writes costs at most the level being played. Stores
    // with nothing to fold ignore it.
    virtual void Checkpoint() {}
};

}  // namespace engine
