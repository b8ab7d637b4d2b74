// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Json.hpp"
#include "engine/platform/TempFolder.hpp"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace Pellworth::test {

// A private copy of the shipped content folder, so a test can break exactly one file and see what
// the content check or the game makes of it.
class ContentCopy final {
public:
    ContentCopy();

    const std::filesystem::path& path() const { return _folder.path(); }

    // Reads a JSON file of the copy, lets the test change it and writes it back.
    void Edit(const std::string& relative, const std::function<void(engine::JsonDocument&)>& change) const;
    void Write(const std::string& relative, std::string_view text) const;
    void Remove(const std::string& relative) const;

private:
    engine::test::TempFolder _folder;
};

}  // namespace Pellworth::test
