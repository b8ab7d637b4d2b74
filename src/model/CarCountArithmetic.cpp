// SPDX-License-Identifier: MIT
#include "model/CarCountArithmetic.hpp"

#include <cstdint>
#include <limits>

namespace Pellworth {

namespace {

// Works out in 64 bits what a gate makes of the count, then clamps the result to the int range on
// the way back.
int Saturated(std::int64_t value) noexcept {
    constexpr std::int64_t low = std::numeric_limits<int>::min();
    constexpr std::int64_t high = std::numeric_limits<int>::max();
    return static_cast<int>(value < low ? low : (value > high ? high : value));
}

}  // namespace

int ApplyCountChange(ChangeType type, int count, int value) noexcept {
    const std::int64_t c = count;
    const std::int64_t v = value;
    switch (type) {
        case ChangeType::plus:
            return Saturated(c + v);
        case ChangeType::minus:
            return Saturated(c - v);
        case ChangeType::multiply:
            return Saturated(c * v);
        case ChangeType::devide:
            // -7 / 2 gives -3. The clamp matters even here: the lowest int divided by -1 is one
            // above the highest.
            return v == 0 ? 0 : Saturated(c / v);
    }
    return count;
}

}  // namespace Pellworth
