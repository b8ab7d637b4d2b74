// SPDX-License-Identifier: MIT
#include "engine/core/DescribeException.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

namespace engine {
namespace {

// Checks how an exception_ptr becomes text: the message alone, or with the type name in front when
// the second argument is true. A thrown int has no what(), so it gives "unknown error" either way.
TEST(DescribeException, TellsTheMessageTheTypeWhenAskedAndNothingMoreOfTheUnknown) {
    const std::exception_ptr runtime = std::make_exception_ptr(std::runtime_error("the disk is full"));
    EXPECT_EQ(DescribeException(runtime), "the disk is full");
    EXPECT_EQ(DescribeException(runtime, true), "runtime_error: the disk is full");
    EXPECT_EQ(DescribeException(std::make_exception_ptr(42)), "unknown error");
    EXPECT_EQ(DescribeException(std::make_exception_ptr(42), true), "unknown error");
}

}  // namespace
}  // namespace engine
