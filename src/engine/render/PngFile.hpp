// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace engine {

class PngError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An RGBA picture, top row first, as a PNG file: screenshots write one, the render test reads it.
struct PngFile {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    // Throws PngError naming the file.
    void Write(const std::filesystem::path& file) const;
    static PngFile Read(const std::filesystem::path& file);

    // The pixel at (x, y), y counted from the top.
    const std::uint8_t* At(int x, int y) const { return rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4; }
};

}  // namespace engine
