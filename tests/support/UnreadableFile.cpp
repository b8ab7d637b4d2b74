// SPDX-License-Identifier: MIT
#include "support/UnreadableFile.hpp"

#include "engine/core/Json.hpp"
#include "engine/platform/TempFolder.hpp"

namespace Pellworth::test {

// Pairs three things that can take a JSON file's place with the words expected in the refusal.
// Nothing is created until a row's make is called with a path.
std::vector<UnreadableFile> UnreadableFiles(const std::string& validText) {
    return {
        {"a FIFO", [](const std::filesystem::path& file) { return std::make_unique<Fifo>(file); },
         "a regular file, not a FIFO"},
        {"a folder",
         [](const std::filesystem::path& file) {
             std::filesystem::create_directory(file);
             return nullptr;
         },
         "a regular file, not a folder"},
        {"a file past the size bound",
         [validText](const std::filesystem::path& file) {
             // Trailing spaces are legal JSON, so only the size is wrong: 100 bytes of text make a
             // file 100 bytes longer than kMaxFileBytes.
             engine::test::TempFolder::WriteFile(file, validText + std::string(engine::Json::kMaxFileBytes, ' '));
             return nullptr;
         },
         "a file of at most 4 MiB"},
    };
}

}  // namespace Pellworth::test
