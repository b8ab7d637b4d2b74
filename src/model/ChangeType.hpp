// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

namespace Pellworth {

// The operation of a count gate.
enum class ChangeType : std::int32_t { plus = 0, minus = 1, multiply = 2, devide = 3 };

inline constexpr std::array<std::pair<std::string_view, ChangeType>, 4> kChangeTypeNames{{
    {"plus", ChangeType::plus},
    {"minus", ChangeType::minus},
    {"multiply", ChangeType::multiply},
    {"devide", ChangeType::devide},
}};

// The sign a gate shows before its value: "+", "-", "X" or "/"; an unknown operation shows "+".
constexpr std::string_view ChangeTypeSign(ChangeType type) noexcept {
    switch (type) {
        case ChangeType::plus:
            return "+";
        case ChangeType::minus:
            return "-";
        case ChangeType::multiply:
            return "X";
        case ChangeType::devide:
            return "/";
    }
    return "+";
}

}  // namespace Pellworth
