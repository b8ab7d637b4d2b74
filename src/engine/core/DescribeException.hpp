// SPDX-License-Identifier: MIT
#pragma once

#include <exception>
#include <string>

namespace engine {

// What an error says, for a log line: a standard exception's message ("ContentError: ..." with
// its type first when asked), or "unknown error" for anything else. Never throws.
std::string DescribeException(const std::exception_ptr& error, bool withType = false) noexcept;

}  // namespace engine
