// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// Appends lines to a file of the state folder for the outside-service stand-ins. A file that
// cannot be written loses the lines and logs one warning, until writing works again; it never
// stops the game.
class JsonLinesFile final {
public:
    explicit JsonLinesFile(std::filesystem::path file) : _file(std::move(file)) {}

    const std::filesystem::path& path() const noexcept { return _file; }

    // True when every line reached the file.
    bool Append(const std::vector<std::string>& lines);

private:
    std::filesystem::path _file;
    bool _failing = false;
};

}  // namespace engine
