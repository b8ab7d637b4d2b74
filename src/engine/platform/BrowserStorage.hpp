// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>

namespace engine {

// The files of a browser's in-memory file system outlive the page only when the game asks the
// browser to keep them, so whoever finishes writing a file of the data folder says so here.
class BrowserStorage final {
public:
    // Asks the browser to keep `file` as it is now, and soon after the rest of its folder (files
    // renamed or removed). The file is on its way before this returns, so a tab closed right after
    // keeps it. Nothing on a desktop, where files are kept as written.
    static void Keep(const std::filesystem::path& file);
};

}  // namespace engine
