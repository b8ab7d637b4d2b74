// SPDX-License-Identifier: MIT
#pragma once

#include "engine/render/Gl.hpp"
#include "engine/render/RenderList.hpp"
#include "engine/render/TextMeasure.hpp"

#include <filesystem>
#include <vector>

struct ImGuiContext;
struct ImFont;
struct ImDrawData;

namespace engine {

class Camera;
class Scene;

// The user interface and the world's labels, drawn with Dear ImGui in DejaVu Sans Bold over the
// finished 3D picture: every canvas in hierarchy order (images as rounded panels, texts with a
// dark outline so they read over any background), then labels over their objects. ImGui's lists
// are drawn here through Gl with the state they need set outright, never read back: in a browser
// every read would wait on the GPU process.
class UiOverlay final {
public:
    static constexpr const char* kFontName = "DejaVuSans-Bold.ttf";

    // Without the font the built-in one is used, after one log line.
    explicit UiOverlay(const std::filesystem::path& fontFile);
    ~UiOverlay();
    UiOverlay(const UiOverlay&) = delete;
    UiOverlay& operator=(const UiOverlay&) = delete;

    // Returns the number of GL draws it took.
    int Draw(const Scene& scene, const Camera* camera, const std::vector<WorldLabel>& labels, int width, int height);

    // DejaVu Sans Bold in the usual font folders, or an empty path.
    static std::filesystem::path FindFont();

private:
    void Render(const ImDrawData& data, int width, int height);

    TextMeasure _measure;  // places every text, so the screen layout knows where it is drawn
    ImGuiContext* _context = nullptr;
    ImFont* _font = nullptr;
    GlProgram _program;
    GlUniform _projection;
    GlTexture _fontTexture;
    GlVertexArray _vertexArray;
    GlBuffer _vertices;
    GlBuffer _indices;
};

}  // namespace engine
