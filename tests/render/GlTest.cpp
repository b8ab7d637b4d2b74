// SPDX-License-Identifier: MIT
// The GL bridge on a real context: what its handles own, and the uniforms its programs find.

#include "engine/core/LogCapture.hpp"
#include "engine/platform/Window.hpp"
#include "engine/render/Gl.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace {

using engine::Gl;
using engine::GlBufferTarget;
using engine::GlFramebufferTarget;
using engine::GlPixelFormat;
using engine::GlProgram;

// Desktop core profile: there, binding a name that was deleted is an error rather than a new object.
std::unique_ptr<engine::Window> OpenHiddenWindow() {
    engine::WindowOptions options;
    options.width = 64;
    options.height = 64;
    options.hidden = true;
    return engine::Window::Open(options);
}

// One triangle over the whole target, made from the vertex number alone.
constexpr const char* kCoverVertex = R"(
void main() {
    vec2 corner = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
    gl_Position = vec4(corner, 0.0, 1.0);
}
)";

// An array ahead of a plain uniform, so that a uniform's place in the list and its location differ.
constexpr const char* kTintFragment = R"(
uniform vec4 uBase[2];
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = uColor - uBase[0] - uBase[1]; }
)";

// Hands one object from handle to handle by both kinds of move, lets the moved-from handles go,
// then uses the object. A GL error there means a moved-from handle deleted what it no longer held.
template <class Make, class Use>
unsigned int UseAfterMoves(Make make, Use use) {
    auto assigned = make();
    {
        auto source = std::make_unique<decltype(make())>(make());
        auto constructed = std::move(*source);
        source.reset();
        assigned = std::move(constructed);
    }
    use(assigned);
    return Gl::TakeErrors();
}

TEST(GlHandle, AMovedFromHandleDeletesNothing) {
    const auto window = OpenHiddenWindow();
    ASSERT_EQ(Gl::TakeErrors(), 0u);
    const struct {
        const char* kind;
        std::function<unsigned int()> useAfterMoves;
    } cases[] = {
        {"buffer",
         [] {
             return UseAfterMoves(
                 [] { return engine::GlBuffer(); },
                 [](const engine::GlBuffer& buffer) {
                     Gl::BindBuffer(GlBufferTarget::Vertices, buffer);
                     Gl::BufferData(GlBufferTarget::Vertices, std::array{1.0f, 2.0f}, engine::GlBufferUsage::Static);
                 });
         }},
        {"vertex array",
         [] {
             return UseAfterMoves([] { return engine::GlVertexArray(); },
                                  [](const engine::GlVertexArray& vertexArray) {
                                      Gl::BindVertexArray(vertexArray);
                                      Gl::UnbindVertexArray();
                                  });
         }},
        {"renderbuffer",
         [] {
             return UseAfterMoves([] { return engine::GlRenderbuffer(); },
                                  [](const engine::GlRenderbuffer& renderbuffer) {
                                      Gl::RenderbufferStorage(renderbuffer, GlPixelFormat::Rgba8, 0, 4, 4);
                                  });
         }},
        {"framebuffer",
         [] {
             return UseAfterMoves([] { return engine::GlFramebuffer(); },
                                  [](const engine::GlFramebuffer& framebuffer) {
                                      Gl::BindFramebuffer(GlFramebufferTarget::ReadAndDraw, framebuffer);
                                      Gl::BindDefaultFramebuffer(GlFramebufferTarget::ReadAndDraw);
                                  });
         }},
        {"program",
         [] {
             return UseAfterMoves([] { return GlProgram("moved", kCoverVertex, kTintFragment); },
                                  [](const GlProgram& program) { program.Use(); });
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(c.useAfterMoves(), 0u) << "the object is gone from under its owner";
    }
}

TEST(GlProgram, SetsTheUniformsItsShadersDeclareAndNamesAMissingOneOnce) {
    const auto window = OpenHiddenWindow();
    const engine::LogCapture log;
    GlProgram program("tint", kCoverVertex, kTintFragment);
    for (const char* name : {"uColor", "uBase", "uBase[0]", "uBase[1]"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(program.Uniform(name));
    }
    EXPECT_FALSE(program.Uniform("uColour"));
    EXPECT_FALSE(program.Uniform("uColour"));
    EXPECT_EQ(log.Count("uColour"), 1u) << log.lines().size() << " lines";

    // Each handle reaches its own uniform: one pixel drawn from all three shows any mix-up.
    engine::GlRenderbuffer color;
    Gl::RenderbufferStorage(color, GlPixelFormat::Rgba8, 0, 2, 2);
    engine::GlFramebuffer target;
    Gl::BindFramebuffer(GlFramebufferTarget::ReadAndDraw, target);
    Gl::AttachRenderbuffer(engine::GlAttachment::Color, color);
    Gl::Viewport(0, 0, 2, 2);
    engine::GlVertexArray noAttributes;
    Gl::BindVertexArray(noAttributes);
    program.Use();
    program.SetUniform(program.Uniform("uColor"), engine::Vector4(0.3f, 0.8f, 1.0f, 1.0f));
    program.SetUniform(program.Uniform("uBase"), engine::Vector4(0.2f, 0.0f, 0.0f, 0.0f));
    program.SetUniform(program.Uniform("uBase[1]"), engine::Vector4(0.0f, 0.4f, 0.2f, 0.0f));
    Gl::DrawArrays(engine::GlPrimitive::Triangles, 0, 3);
    std::vector<std::uint8_t> pixels(2 * 2 * 4);
    Gl::ReadPixels(2, 2, pixels);
    Gl::BindDefaultFramebuffer(GlFramebufferTarget::ReadAndDraw);
    Gl::UnbindVertexArray();
    EXPECT_NEAR(pixels[0], 26, 1);   // 0.3 - 0.2
    EXPECT_NEAR(pixels[1], 102, 1);  // 0.8 - 0.4
    EXPECT_NEAR(pixels[2], 204, 1);  // 1.0 - 0.2
    EXPECT_EQ(pixels[3], 255);
    EXPECT_EQ(Gl::TakeErrors(), 0u);
}

}  // namespace
