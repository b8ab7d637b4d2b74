// SPDX-License-Identifier: MIT
#include "engine/render/PngFile.hpp"

#include <stb_image.h>
#include <stb_image_write.h>

#include <memory>

namespace engine {

// Moves RGBA pictures between memory and PNG files through stb, turning its failure results into
// PngError.
void PngFile::Write(const std::filesystem::path& file) const {
    // The encoder trusts the sizes it is given, so the buffer must match them: 2 x 3 pixels need
    // 24 bytes.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * height * 4) {
        throw PngError("there is no picture to write to " + file.string());
    }
    if (stbi_write_png(file.string().c_str(), width, height, 4, rgba.data(), width * 4) == 0) {
        throw PngError("could not write the picture " + file.string());
    }
}

PngFile PngFile::Read(const std::filesystem::path& file) {
    int width = 0;
    int height = 0;
    int channels = 0;
    // The 4 asks for RGBA whatever the file holds. The deleter frees stb's buffer even if the copy
    // below throws.
    const std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load(file.string().c_str(), &width, &height, &channels, 4), stbi_image_free);
    if (!pixels) {
        throw PngError("could not read the picture " + file.string() + ": " + stbi_failure_reason());
    }
    PngFile png;
    png.width = width;
    png.height = height;
    png.rgba.assign(pixels.get(), pixels.get() + static_cast<std::size_t>(width) * height * 4);
    return png;
}

}  // namespace engine
