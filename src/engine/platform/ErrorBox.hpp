// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace engine {

// A message in a box of the desktop's own, for a game started from a menu where no one reads the
// terminal. It waits until the player closes it.
class ErrorBox final {
public:
    ErrorBox() = delete;

    // Whether the box was shown; a desktop that cannot show one is no reason to fail.
    static bool Show(const std::string& title, const std::string& text);
};

}  // namespace engine
