// SPDX-License-Identifier: MIT
#pragma once

#include "support/Fifo.hpp"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Pellworth::test {

// Something in place of a JSON file the game reads that it must refuse without waiting on it.
struct UnreadableFile {
    std::string what;
    // Puts it at the path; a FIFO is handed back so the test can tell whether it was opened.
    std::function<std::unique_ptr<Fifo>(const std::filesystem::path&)> make;
    std::string named;  // what the one message says
};

// A FIFO, a folder, and `validText` padded past the size bound.
std::vector<UnreadableFile> UnreadableFiles(const std::string& validText);

}  // namespace Pellworth::test
