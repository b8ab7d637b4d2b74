// SPDX-License-Identifier: MIT
#include "engine/core/Assert.hpp"

#include <cstdio>
#include <cstdlib>

namespace engine {

void AssertionFailed(std::string_view condition, std::string_view message, std::string_view file,
                     const int line) noexcept {
    // Straight to stderr: the log itself may be what is broken.
    std::fprintf(stderr, "convoy: engine assertion failed at %.*s:%d: %.*s (%.*s)\n", static_cast<int>(file.size()),
                 file.data(), line, static_cast<int>(message.size()), message.data(),
                 static_cast<int>(condition.size()), condition.data());
    std::fflush(stderr);
    std::abort();
}

}  // namespace engine
