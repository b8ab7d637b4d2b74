// SPDX-License-Identifier: MIT
#include "model/CarCountArithmetic.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace Pellworth {
namespace {

// Feeds a table of gate kinds, counts and values to ApplyCountChange and compares the resulting
// counts. The rows cover ordinary sums, counts below zero, division by zero and results too large
// for an int.
TEST(CarCountArithmetic, EachGateKindAppliesItsValueAndStopsAtTheIntegerRange) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    // Division drops the fraction towards zero, so 7 by 2 is 3 and -7 by 2 is -3, and dividing by
    // 0 gives 0. 70000 times 70000 is 4900000000, which stops at kMax. Negating kMin would give
    // 2147483648, one past kMax, so 0 minus kMin and kMin by -1 stop there too.
    const struct {
        ChangeType type;
        int count;
        int value;
        int expected;
    } cases[] = {
        {ChangeType::plus, 4, 3, 7},
        {ChangeType::plus, 4, -6, -2},
        {ChangeType::minus, 5, 2, 3},
        {ChangeType::minus, 2, 5, -3},
        {ChangeType::multiply, 3, 2, 6},
        {ChangeType::multiply, 3, 1, 3},
        {ChangeType::multiply, 3, 0, 0},
        {ChangeType::multiply, -2, 3, -6},
        {ChangeType::devide, 6, 4, 1},
        {ChangeType::devide, 7, 2, 3},
        {ChangeType::devide, -7, 2, -3},
        {ChangeType::devide, 9, 0, 0},
        {ChangeType::devide, 0, 3, 0},
        // Beyond the range the count stops at its ends instead of wrapping round.
        {ChangeType::plus, kMax, 1, kMax},
        {ChangeType::plus, kMin, -1, kMin},
        {ChangeType::minus, kMin, 1, kMin},
        {ChangeType::minus, 0, kMin, kMax},
        {ChangeType::multiply, 70000, 70000, kMax},
        {ChangeType::multiply, -70000, 70000, kMin},
        {ChangeType::devide, kMin, -1, kMax},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.type) << " " << c.count << " by " << c.value);
        EXPECT_EQ(ApplyCountChange(c.type, c.count, c.value), c.expected);
    }
}

}  // namespace
}  // namespace Pellworth
