// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <string_view>

namespace engine::test {

// A fresh folder under the system's temporary folder for one test, removed with all it holds when
// the test ends, so tests never see each other's files.
class TempFolder final {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return _path; }
    std::filesystem::path operator/(const std::filesystem::path& name) const { return _path / name; }

    static void WriteFile(const std::filesystem::path& file, std::string_view bytes);
    static std::string ReadFile(const std::filesystem::path& file);

private:
    std::filesystem::path _path;
};

}  // namespace engine::test
