// SPDX-License-Identifier: MIT
#include "engine/platform/WindowIcon.hpp"

#include "engine/core/Log.hpp"

#include <SDL.h>
#include <fmt/format.h>
#include <stb_image.h>

#include <cstddef>
#include <exception>
#include <memory>
#include <string>

namespace engine {

namespace embedded {
// cmake/EmbedBytes.cmake writes these from the build's 64-pixel icon.
extern const unsigned char kWindowIconPng[];
extern const std::size_t kWindowIconPngSize;
}  // namespace embedded

// Decodes the embedded bytes anew on each call and returns a copy of its own, so the decoder's
// buffer can go when this returns.
PngFile WindowIcon::Picture() {
    int width = 0;
    int height = 0;
    int channels = 0;
    // The final 4 makes stb_image deliver RGBA whatever the PNG stores; the deleter frees the
    // buffer even if copying it throws.
    const std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load_from_memory(embedded::kWindowIconPng, static_cast<int>(embedded::kWindowIconPngSize), &width, &height,
                              &channels, 4),
        stbi_image_free);
    if (!pixels) {
        throw PngError(std::string("the window icon carried in the program is no picture: ") + stbi_failure_reason());
    }
    PngFile png;
    png.width = width;
    png.height = height;
    // The cast comes first so that the whole product is computed in size_t; 64 x 64 pixels make
    // 16384 bytes.
    png.rgba.assign(pixels.get(), pixels.get() + static_cast<std::size_t>(width) * height * 4);
    return png;
}

// Picture can throw, and an exception leaving a noexcept function ends the program, so the work
// sits inside the try.
void WindowIcon::SetOn(void* sdlWindow) noexcept {
    try {
        // Declared before the surface and so destroyed after it, which keeps the borrowed pixels
        // alive.
        PngFile png = Picture();
        // SDL copies the pixels into the window system's own icon, so the surface only borrows them.
        const std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> surface(
            SDL_CreateRGBSurfaceWithFormatFrom(png.rgba.data(), png.width, png.height, 32, png.width * 4,
                                               SDL_PIXELFORMAT_RGBA32),
            SDL_FreeSurface);
        if (!surface) {
            Log::Warning(fmt::format("The window keeps the desktop's default icon: {}", SDL_GetError()));
            return;
        }
        SDL_SetWindowIcon(static_cast<SDL_Window*>(sdlWindow), surface.get());
    } catch (const std::exception& error) {
        Log::Warning(fmt::format("The window keeps the desktop's default icon: {}", error.what()));
    }
}

}  // namespace engine
