// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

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

    // A record read from text, with a line for each whole number beyond 32 bits that was read
    // as the nearest one in range ("coins" is 5000000000, out of range; it is read as 2147483647).
    struct Reading;

    // Members are matched by name, exactly first and else ignoring case, in any order; an absent
    // member stays 0 and unknown members are ignored. Anything that is not an object of 32-bit
    // integers raises PlayerDataError, but for whole numbers beyond 32 bits, which are held in
    // range and named in outOfRange.
    static Reading Read(std::string_view text);
    // Read, with a warning for each number held in range.
    static PlayerData FromJson(std::string_view text);
};

struct PlayerData::Reading {
    PlayerData data;
    std::vector<std::string> outOfRange;
};

}  // namespace Pellworth
