// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace engine::test {

// Runs `work` in a child process as a user with no special rights (nobody), since root reads and
// writes any file whatever its mode, and returns what it reported; nothing when the rights cannot
// be dropped. Run as another user already, the work runs as that user.
std::optional<std::string> AsAPlayer(const std::function<std::string()>& work);

}  // namespace engine::test
