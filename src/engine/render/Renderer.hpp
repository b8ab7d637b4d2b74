// SPDX-License-Identifier: MIT
#pragma once

#include "engine/render/RenderList.hpp"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

namespace engine {

class Scene;

struct RendererOptions {
    int msaaSamples = 4;
    // DejaVu Sans Bold for labels and the user interface; found on the system when empty.
    std::filesystem::path fontFile;
    // Keeps a copy of each finished frame, so that ReadPixels still has it after the window's buffers
    // swapped (a screenshot run). Without it ReadPixels reads the back buffer, until the swap.
    bool keepFrame = false;
};

// What the last frame cost.
struct FrameStats {
    int drawCalls = 0;    // world: one per mesh-and-material pair, plus shadows, particles, ribbons
    int uiDrawCalls = 0;  // the user interface and labels
    std::size_t instances = 0;
    std::size_t shadows = 0;
    std::size_t billboards = 0;
};

// Draws a scene with OpenGL 3.3 core (within what OpenGL ES 3.0 also has): one lit shader with sun
// and sky light, soft blob shadows, instanced meshes, ribbons, billboard particles, world labels
// and the user interface on top, the world 4x multisampled. Needs the window's context to be current.
class Renderer final {
public:
    explicit Renderer(RendererOptions options = {});
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Fills a fresh window's back buffer with the sky's colour, so that it has something to show
    // while the renderer and the first frame are made; needs no renderer yet.
    static void ClearToSky(int pixelWidth, int pixelHeight);

    // Draws the scene's current frame through its main camera into the back buffer.
    void Render(const Scene& scene, int pixelWidth, int pixelHeight);

    const FrameStats& lastFrame() const noexcept;
    const RenderList& lastList() const noexcept;

    // The last frame's pixels, RGBA, top row first: from the kept copy, or else the back buffer
    // before it is swapped.
    std::vector<std::uint8_t> ReadPixels(int& width, int& height) const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
