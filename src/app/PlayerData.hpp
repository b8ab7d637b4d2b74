#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Pellworth {

// Raised for saved progress text that is not a progress record.
class PlayerDataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The player's progress as it is saved between runs.
struct PlayerData {
    std::int32_t level = 0;         // 0-based index of the current level
    std::int32_t levelCounter = 0;  // number of level starts
    std::int32_t coins = 0;         // coin balance

    // The stored form, exactly: {"level":0,"levelCounter":0,"coins":0}.
    std::string ToJson() const;

    // Members are matched by name, exactly first and else ignoring case, in any order; an absent
    // member stays 0 and unknown members are ignored. Anything that is not an object of 32-bit
    // integers raises PlayerDataError.
    static PlayerData FromJson(std::string_view text);
};

}  // namespace Pellworth
