// SPDX-License-Identifier: MIT
#include "engine/render/UiOverlay.hpp"

#include "engine/core/Assert.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/Gl.hpp"
#include "engine/render/ScreenLayout.hpp"
#include "engine/scene/Camera.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/PointerCursor.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <sstream>
#include <string>

namespace engine {

namespace {

// Glyphs are made at this size and scaled for every other one.
constexpr float kAtlasFontSize = 72.0f;
// Latin with Extended-A (Polish Ł, Turkish ğ ş ı İ), the Cyrillic of Russian and Ukrainian (Ґ ґ
// too), punctuation and the arrows: a count trail reads "3 → X2 → 6".
constexpr ImWchar kGlyphRanges[] = {0x0020, 0x017F, 0x0400, 0x045F, 0x0490, 0x0491, 0x2000, 0x206F, 0x2190, 0x21FF, 0};

// ImGui's vertices: position and texture point in pixels, colour packed in four bytes; the
// texture is the font atlas, white where a shape is filled.
constexpr const char* kVertexShader = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

constexpr const char* kFragmentShader = R"(
uniform sampler2D uTexture;
in vec2 vUv;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vColor * texture(uTexture, vUv); }
)";

ImU32 ToColor(const Vector4& c) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a)); }

struct Drawer {
    ImDrawList& list;
    ImFont* font;
    float height;

    // Screen pixels from the bottom left to ImGui's top-left pixels.
    ImVec2 Flip(Vector2 p) const { return ImVec2(p.x, height - p.y); }

    // A text filling its measured box (pixels from the bottom left), outlined for contrast.
    void TextIn(const Rect& box, const std::string& text, float size, const Vector4& color) {
        if (size <= 0.5f || text.empty()) {
            return;
        }
        Outlined(Flip(Vector2(box.x(), box.y() + box.height())), text, size, color);
    }

    // A canvas text line by line, each line's runs one after another in their own colours.
    void Lines(const std::vector<ScreenTextLine>& lines, float size, const Vector4& color) {
        if (size <= 0.5f) {
            return;
        }
        for (const ScreenTextLine& line : lines) {
            ImVec2 at = Flip(Vector2(line.rect.x(), line.rect.y() + line.rect.height()));
            for (const TextRun& run : line.runs) {
                const Vector4 own = run.color ? Vector4(Vector3(*run.color), run.color->a * color.a) : color;
                Outlined(at, run.text, size, own);
                at.x += font->CalcTextSizeA(size, FLT_MAX, 0.0f, run.text.c_str()).x;
            }
        }
    }

    void Outlined(ImVec2 topLeft, const std::string& text, float size, const Vector4& color) {
        const float outline = std::max(1.0f, size * 0.06f);
        const ImU32 shade = ToColor(Vector4(0.08f, 0.08f, 0.12f, 0.75f * color.a));
        for (const ImVec2 offset : {ImVec2(-outline, 0), ImVec2(outline, 0), ImVec2(0, -outline), ImVec2(0, outline),
                                    ImVec2(outline, outline)}) {
            list.AddText(font, size, ImVec2(topLeft.x + offset.x, topLeft.y + offset.y), shade, text.c_str());
        }
        list.AddText(font, size, topLeft, ToColor(color), text.c_str());
    }

    // An image: a plain rounded panel, or one of the pictures the game names, drawn from shapes.
    void Picture(const Rect& rect, const Vector4& color, const std::string& sprite) {
        const ImVec2 a = Flip(Vector2(rect.x(), rect.y() + rect.height()));
        const ImVec2 b = Flip(Vector2(rect.x() + rect.width(), rect.y()));
        const float w = b.x - a.x;
        const float h = b.y - a.y;
        const float side = std::min(w, h);
        const ImU32 fill = ToColor(color);
        const ImU32 shade = ToColor(Vector4(Vector3(color) * 0.62f, color.a));
        const ImU32 outline = ToColor(Vector4(0.1f, 0.1f, 0.14f, 0.8f * color.a));
        const ImVec2 centre((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f);
        if (sprite == "pill") {
            list.AddRectFilled(a, b, fill, h * 0.5f);
        } else if (sprite == "shade") {
            // Square to the screen's edges: it dims the whole frame, not a panel on it.
            list.AddRectFilled(a, b, fill);
        } else if (sprite == "button") {
            // A face standing on its own darker edge, so it reads as pressable.
            const float lip = h * 0.08f;
            list.AddRectFilled(ImVec2(a.x, a.y + lip), b, shade, side * 0.25f);
            list.AddRectFilled(a, ImVec2(b.x, b.y - lip), fill, side * 0.25f);
        } else if (sprite == "coin") {
            const float r = side * 0.5f;
            list.AddCircleFilled(centre, r, shade, 24);
            list.AddCircleFilled(centre, r * 0.86f, fill, 24);
            list.AddCircle(centre, r * 0.58f, shade, 24, std::max(1.0f, r * 0.1f));
        } else if (sprite == "restart") {
            RoundButton(centre, side * 0.5f, fill, outline);
            CircularArrow(centre, side * 0.5f, color.a);
        } else if (sprite == "soundOn" || sprite == "soundOff") {
            RoundButton(centre, side * 0.5f, fill, outline);
            Speaker(centre, side * 0.5f, color.a, sprite == "soundOn");
        } else if (sprite == "pause") {
            // Two upright bars, the sign every player reads as pause.
            RoundButton(centre, side * 0.5f, fill, outline);
            const ImU32 ink = ToColor(Vector4(0.12f, 0.16f, 0.22f, color.a));
            const float u = side * 0.05f;
            for (const float x : {-2.4f, 0.8f}) {
                list.AddRectFilled(ImVec2(centre.x + x * u, centre.y - u * 3.8f),
                                   ImVec2(centre.x + (x + 1.6f) * u, centre.y + u * 3.8f), ink, u * 0.4f);
            }
        } else if (sprite == "hand") {
            Hand(a, w, h, fill, outline);
        } else if (sprite == "lock") {
            // A padlock: a shackle arching over a square body, for what is not yet the player's.
            const float r = side * 0.5f;
            list.AddCircle(ImVec2(centre.x, centre.y - r * 0.15f), r * 0.42f, fill, 24, std::max(1.5f, r * 0.16f));
            list.AddRectFilled(ImVec2(centre.x - r * 0.62f, centre.y - r * 0.1f),
                               ImVec2(centre.x + r * 0.62f, centre.y + r * 0.85f), fill, r * 0.14f);
            list.AddCircleFilled(ImVec2(centre.x, centre.y + r * 0.3f), r * 0.12f, shade, 12);
        } else if (sprite == "star" || sprite == "starEmpty") {
            // A five-pointed star: filled in the image's colour when earned, an outline when not.
            Star(centre, side * 0.5f, fill, outline, sprite == "star");
        } else {
            const float rounding = side * (sprite == "panel" ? 0.12f : 0.22f);
            list.AddRectFilled(a, b, fill, rounding);
        }
    }

    // A round icon button's face on its darker rim.
    void RoundButton(ImVec2 centre, float r, ImU32 fill, ImU32 outline) {
        list.AddCircleFilled(centre, r, fill, 40);
        list.AddCircle(centre, r, outline, 40, std::max(1.0f, r * 0.06f));
    }

    // Three quarters of a ring with an arrowhead at its open end: play again.
    void CircularArrow(ImVec2 centre, float r, float alpha) {
        const ImU32 ink = ToColor(Vector4(0.12f, 0.16f, 0.22f, alpha));
        const float ring = r * 0.48f;
        const float thickness = std::max(1.5f, r * 0.16f);
        constexpr float kPi = 3.14159265f;
        const float from = -kPi * 0.35f;
        const float to = kPi * 1.25f;
        list.PathArcTo(centre, ring, from, to, 28);
        list.PathStroke(ink, 0, thickness);
        // The head points along the ring where it ends (screen y grows downwards).
        const ImVec2 tip(centre.x + std::cos(from) * ring, centre.y + std::sin(from) * ring);
        const ImVec2 along(-std::sin(from), std::cos(from));
        const ImVec2 out(std::cos(from), std::sin(from));
        const float head = r * 0.3f;
        list.AddTriangleFilled(
            ImVec2(tip.x - along.x * head * 0.9f, tip.y - along.y * head * 0.9f),
            ImVec2(tip.x + out.x * head + along.x * head * 0.3f, tip.y + out.y * head + along.y * head * 0.3f),
            ImVec2(tip.x - out.x * head + along.x * head * 0.3f, tip.y - out.y * head + along.y * head * 0.3f), ink);
    }

    // A speaker with sound waves, or struck through when the sound is off.
    void Star(ImVec2 centre, float r, ImU32 fill, ImU32 outline, bool earned) {
        constexpr float kPi = 3.14159265f;
        ImVec2 points[10];
        for (int i = 0; i < 10; ++i) {
            const float radius = (i % 2 == 0) ? r : r * 0.45f;
            const float angle = -kPi * 0.5f + static_cast<float>(i) * kPi / 5.0f;
            points[i] = ImVec2(centre.x + std::cos(angle) * radius, centre.y + std::sin(angle) * radius);
        }
        if (earned) {
            // Concave, so it is filled as five points around a pentagon.
            for (int i = 0; i < 10; i += 2) {
                list.AddTriangleFilled(points[(i + 9) % 10], points[i], points[(i + 1) % 10], fill);
            }
            ImVec2 inner[5];
            for (int i = 0; i < 5; ++i) {
                inner[i] = points[i * 2 + 1];
            }
            list.AddConvexPolyFilled(inner, 5, fill);
        }
        list.AddPolyline(points, 10, earned ? outline : fill, ImDrawFlags_Closed, std::max(1.5f, r * 0.1f));
    }

    void Speaker(ImVec2 centre, float r, float alpha, bool on) {
        const ImU32 ink = ToColor(Vector4(0.12f, 0.16f, 0.22f, alpha));
        const float u = r * 0.1f;
        const ImVec2 c(centre.x - u * 1.6f, centre.y);
        list.AddRectFilled(ImVec2(c.x - u * 3.0f, c.y - u * 1.5f), ImVec2(c.x - u * 0.8f, c.y + u * 1.5f), ink);
        const ImVec2 cone[] = {ImVec2(c.x - u * 1.2f, c.y - u * 1.5f), ImVec2(c.x + u * 1.6f, c.y - u * 4.0f),
                               ImVec2(c.x + u * 1.6f, c.y + u * 4.0f), ImVec2(c.x - u * 1.2f, c.y + u * 1.5f)};
        list.AddConvexPolyFilled(cone, 4, ink);
        const float thickness = std::max(1.5f, u * 0.9f);
        if (on) {
            constexpr float kSpread = 0.8f;
            for (const float radius : {u * 3.2f, u * 5.2f}) {
                list.PathArcTo(ImVec2(c.x + u * 1.2f, c.y), radius, -kSpread, kSpread, 12);
                list.PathStroke(ink, 0, thickness);
            }
            return;
        }
        const ImVec2 x(c.x + u * 5.0f, c.y);
        const float arm = u * 1.8f;
        list.AddLine(ImVec2(x.x - arm, x.y - arm), ImVec2(x.x + arm, x.y + arm), ink, thickness);
        list.AddLine(ImVec2(x.x - arm, x.y + arm), ImVec2(x.x + arm, x.y - arm), ink, thickness);
    }

    // A pointing hand: the index finger up, the other fingers curled on the palm, the thumb aside.
    void Hand(ImVec2 a, float w, float h, ImU32 fill, ImU32 outline) {
        const auto at = [a, w, h](float x, float y) { return ImVec2(a.x + x * w, a.y + y * h); };
        const float edge = std::max(1.5f, std::min(w, h) * 0.035f);
        const struct {
            ImVec2 from;
            ImVec2 to;
            float rounding;
        } parts[] = {
            {at(0.40f, 0.04f), at(0.60f, 0.62f), w * 0.1f},   // index finger
            {at(0.24f, 0.46f), at(0.80f, 0.96f), w * 0.16f},  // palm with the curled fingers
            {at(0.08f, 0.52f), at(0.32f, 0.74f), w * 0.11f},  // thumb
        };
        for (const auto& part : parts) {
            list.AddRectFilled(ImVec2(part.from.x - edge, part.from.y - edge),
                               ImVec2(part.to.x + edge, part.to.y + edge), outline, part.rounding + edge);
        }
        for (const auto& part : parts) {
            list.AddRectFilled(part.from, part.to, fill, part.rounding);
        }
        for (const float x : {0.6f, 0.7f}) {
            list.AddLine(at(x, 0.5f), at(x, 0.64f), outline, edge * 0.8f);
        }
    }
};

}  // namespace

std::filesystem::path UiOverlay::FindFont() {
    std::stringstream folders(CONVOY_FONT_DIRS);
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        std::error_code error;
        const std::filesystem::path candidate = std::filesystem::path(folder) / kFontName;
        if (std::filesystem::is_regular_file(candidate, error)) {
            return candidate;
        }
    }
    return {};
}

UiOverlay::UiOverlay(const std::filesystem::path& fontFile)
    : _measure(fontFile.empty() ? FindFont() : fontFile), _program("interface", kVertexShader, kFragmentShader) {
    IMGUI_CHECKVERSION();
    _context = ImGui::CreateContext();
    ImGui::SetCurrentContext(_context);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // the overlay keeps nothing on disk
    io.LogFilename = nullptr;
    const std::filesystem::path font = fontFile.empty() ? FindFont() : fontFile;
    if (!font.empty()) {
        ImFontConfig config;
        config.OversampleH = 2;
        config.OversampleV = 1;
        _font = io.Fonts->AddFontFromFileTTF(font.string().c_str(), kAtlasFontSize, &config, kGlyphRanges);
    }
    if (!_font) {
        Log::Warning(fmt::format("The font {} was not found; labels use the built-in font.",
                                 font.empty() ? std::string(kFontName) : font.string()));
        _font = io.Fonts->AddFontDefault();
    }
    io.BackendRendererName = "convoy_gl";

    // The atlas goes up once, before the first frame; the texture's id is all ImGui keeps of it.
    unsigned char* pixels = nullptr;
    int atlasWidth = 0;
    int atlasHeight = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &atlasWidth, &atlasHeight);
    Gl::TextureImage(_fontTexture, atlasWidth, atlasHeight,
                     std::span<const std::uint8_t>(pixels, static_cast<std::size_t>(atlasWidth) * atlasHeight * 4));
    io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(_fontTexture.id())));
    _projection = _program.Uniform("uProjection");

    // The layout of ImDrawVert, fixed once in the vertex array with its index buffer.
    Gl::BindVertexArray(_vertexArray);
    Gl::BindBuffer(GlBufferTarget::Vertices, _vertices);
    Gl::BindBuffer(GlBufferTarget::Indices, _indices);
    constexpr std::size_t stride = sizeof(ImDrawVert);
    Gl::VertexAttribute({.location = 0, .floats = 2, .stride = stride, .offset = offsetof(ImDrawVert, pos)});
    Gl::VertexAttribute({.location = 1, .floats = 2, .stride = stride, .offset = offsetof(ImDrawVert, uv)});
    Gl::VertexAttribute(
        {.location = 2, .floats = 4, .stride = stride, .offset = offsetof(ImDrawVert, col), .normalizedBytes = true});
    Gl::UnbindVertexArray();
}

UiOverlay::~UiOverlay() { ImGui::DestroyContext(_context); }

void UiOverlay::Render(const ImDrawData& data, int width, int height) {
    static_assert(sizeof(ImDrawIdx) == sizeof(std::uint16_t), "ImGui's indices are drawn as 16-bit");
    // Blended over the picture, every face drawn, no depth, each command cut to its clip rectangle.
    Gl::Viewport(0, 0, width, height);
    Gl::Enable(GlCapability::Blend);
    Gl::BlendFuncSeparate(GlBlendFactor::SrcAlpha, GlBlendFactor::OneMinusSrcAlpha, GlBlendFactor::One,
                          GlBlendFactor::OneMinusSrcAlpha);
    Gl::Disable(GlCapability::CullFace);
    Gl::Disable(GlCapability::DepthTest);
    Gl::Disable(GlCapability::StencilTest);
    Gl::Enable(GlCapability::ScissorTest);

    // ImGui's pixels run down from the top left; GL's clip space up from the middle.
    const float left = data.DisplayPos.x;
    const float right = data.DisplayPos.x + data.DisplaySize.x;
    const float top = data.DisplayPos.y;
    const float bottom = data.DisplayPos.y + data.DisplaySize.y;
    const Matrix4 projection(Vector4(2.0f / (right - left), 0.0f, 0.0f, 0.0f),
                             Vector4(0.0f, 2.0f / (top - bottom), 0.0f, 0.0f), Vector4(0.0f, 0.0f, -1.0f, 0.0f),
                             Vector4((right + left) / (left - right), (top + bottom) / (bottom - top), 0.0f, 1.0f));
    _program.Use();
    _program.SetUniform(_projection, projection);
    Gl::BindTexture(_fontTexture);
    Gl::BindVertexArray(_vertexArray);

    const ImVec2 offset = data.DisplayPos;
    const ImVec2 scale = data.FramebufferScale;
    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList& list = *data.CmdLists[n];
        Gl::BindBuffer(GlBufferTarget::Vertices, _vertices);
        Gl::BufferData(GlBufferTarget::Vertices, std::span(list.VtxBuffer.Data, static_cast<std::size_t>(list.VtxBuffer.Size)),
                       GlBufferUsage::Stream);
        Gl::BufferData(GlBufferTarget::Indices, std::span(list.IdxBuffer.Data, static_cast<std::size_t>(list.IdxBuffer.Size)),
                       GlBufferUsage::Stream);
        for (const ImDrawCmd& command : list.CmdBuffer) {
            ENGINE_ASSERT(command.UserCallback == nullptr, "the overlay draws no callbacks");
            const float minX = (command.ClipRect.x - offset.x) * scale.x;
            const float minY = (command.ClipRect.y - offset.y) * scale.y;
            const float maxX = (command.ClipRect.z - offset.x) * scale.x;
            const float maxY = (command.ClipRect.w - offset.y) * scale.y;
            if (maxX <= minX || maxY <= minY) {
                continue;
            }
            Gl::Scissor(static_cast<int>(minX), static_cast<int>(static_cast<float>(height) - maxY),
                        static_cast<int>(maxX - minX), static_cast<int>(maxY - minY));
            Gl::DrawElements16(GlPrimitive::Triangles, static_cast<int>(command.ElemCount), command.IdxOffset);
        }
    }
    Gl::UnbindVertexArray();
    // The blits after this and the next frame's clears would be cut to the last rectangle.
    Gl::Disable(GlCapability::ScissorTest);
}

namespace {
// The controller's pointer over everything: a white ring with a dark edge that reads on sky,
// road and shade alike, filled while its button is held.
void DrawCursor(Drawer& drawer, const Scene& scene, float shortSide) {
    const PointerCursor* cursor = PointerCursor::Find(scene);
    if (!cursor || !cursor->shown()) {
        return;
    }
    const ImVec2 centre = drawer.Flip(cursor->point());
    const float r = std::max(10.0f, shortSide * 0.03f);
    const float thickness = std::max(2.0f, r * 0.22f);
    const ImU32 edge = ToColor(Vector4(0.122f, 0.165f, 0.22f, 0.85f));
    const ImU32 ring = ToColor(Vector4(1.0f, 1.0f, 1.0f, 0.95f));
    if (cursor->pressed()) {
        drawer.list.AddCircleFilled(centre, r, ToColor(Vector4(1.0f, 1.0f, 1.0f, 0.45f)), 32);
    }
    drawer.list.AddCircle(centre, r, edge, 32, thickness + 2.0f);
    drawer.list.AddCircle(centre, r, ring, 32, thickness);
    drawer.list.AddCircleFilled(centre, std::max(2.0f, r * 0.15f), ring, 12);
}
}  // namespace

int UiOverlay::Draw(const Scene& scene, const Camera* camera, const std::vector<WorldLabel>& labels, int width,
                    int height) {
    ImGui::SetCurrentContext(_context);
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
    io.DeltaTime = 1.0f / 60.0f;
    ImGui::NewFrame();
    Drawer drawer{*ImGui::GetBackgroundDrawList(), _font, static_cast<float>(height)};

    // The widgets exactly as the screen layout reports them, so a headless run sees what is drawn.
    const std::vector<ScreenWidget> widgets = ScreenLayout::Widgets(scene, _measure);
    // Labels stand in the world, under the user interface and clear of it.
    if (camera) {
        const Vector2 screen(static_cast<float>(width), static_cast<float>(height));
        const float scale = ScreenLayout::PointScale(scene, width, height);
        for (const PlacedLabel& label : ScreenLayout::Labels(labels, *camera, widgets, screen, scale, _measure)) {
            drawer.TextIn(label.rect, label.text, label.fontSize, label.color);
        }
    }
    for (const ScreenWidget& widget : widgets) {
        if (widget.image) {
            drawer.Picture(widget.rect, widget.image->color(), widget.image->sprite());
        } else if (widget.textComponent) {
            drawer.Lines(widget.lines, widget.fontSize, widget.textComponent->color());
        }
    }
    DrawCursor(drawer, scene, static_cast<float>(std::min(width, height)));

    ImGui::Render();
    ImDrawData* data = ImGui::GetDrawData();
    Render(*data, width, height);
    int draws = 0;
    for (int i = 0; i < data->CmdListsCount; ++i) {
        draws += data->CmdLists[i]->CmdBuffer.Size;
    }
    return draws;
}

}  // namespace engine
