// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/Math.hpp"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// The kinds of GL object a handle can hold.
enum class GlObjectKind : std::uint8_t { Buffer, VertexArray, Texture, Renderbuffer, Framebuffer };

// One GL object: made when the handle is, deleted with it. Handles move but never copy, and a
// moved-from handle holds nothing and deletes nothing. The context that made it must be current
// while it lives and when it goes.
template <GlObjectKind Kind>
class GlHandle final {
public:
    GlHandle();
    ~GlHandle() { Release(); }
    GlHandle(const GlHandle&) = delete;
    GlHandle& operator=(const GlHandle&) = delete;
    GlHandle(GlHandle&& other) noexcept : _id(std::exchange(other._id, 0)) {}
    GlHandle& operator=(GlHandle&& other) noexcept {
        if (this != &other) {
            Release();
            _id = std::exchange(other._id, 0);
        }
        return *this;
    }

    unsigned int id() const noexcept { return _id; }
    explicit operator bool() const noexcept { return _id != 0; }

private:
    void Release() noexcept;

    unsigned int _id = 0;
};

using GlBuffer = GlHandle<GlObjectKind::Buffer>;
using GlVertexArray = GlHandle<GlObjectKind::VertexArray>;
using GlTexture = GlHandle<GlObjectKind::Texture>;
using GlRenderbuffer = GlHandle<GlObjectKind::Renderbuffer>;
using GlFramebuffer = GlHandle<GlObjectKind::Framebuffer>;

extern template class GlHandle<GlObjectKind::Buffer>;
extern template class GlHandle<GlObjectKind::VertexArray>;
extern template class GlHandle<GlObjectKind::Texture>;
extern template class GlHandle<GlObjectKind::Renderbuffer>;
extern template class GlHandle<GlObjectKind::Framebuffer>;

// A uniform of one linked program, found in its table; an empty one sets nothing.
class GlUniform final {
public:
    GlUniform() = default;
    explicit operator bool() const noexcept { return _location >= 0; }

private:
    friend class GlProgram;
    GlUniform(unsigned int program, int location) : _program(program), _location(location) {}

    unsigned int _program = 0;
    int _location = -1;
};

// A linked GL shader program, written in the GLSL that OpenGL 3.3 core and OpenGL ES 3.0 share:
// the version line is added here. Its uniforms are listed once when it links, so a draw sets them
// by handle and never asks the driver for a name. Throws std::runtime_error with the compiler's log
// when a shader does not build.
class GlProgram final {
public:
    GlProgram(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    GlProgram(GlProgram&& other) noexcept;
    GlProgram& operator=(GlProgram&& other) noexcept;

    unsigned int id() const noexcept { return _program; }
    explicit operator bool() const noexcept { return _program != 0; }
    void Use() const;

    // The uniform of that name in either shader. A name the program lacks (misspelt, or dropped by
    // the compiler because no output depends on it) is logged once and gives an empty handle.
    GlUniform Uniform(std::string_view name);

    // On the program in use.
    void SetUniform(GlUniform uniform, float value) const;
    void SetUniform(GlUniform uniform, Vector2 value) const;
    void SetUniform(GlUniform uniform, Vector3 value) const;
    void SetUniform(GlUniform uniform, const Vector4& value) const;
    void SetUniform(GlUniform uniform, const Matrix4& value) const;

private:
    struct ActiveUniform {
        std::string name;
        int location = -1;
    };

    void Release() noexcept;
    bool Owns(GlUniform uniform) const noexcept;

    unsigned int _program = 0;
    std::string _name;
    std::vector<ActiveUniform> _uniforms;  // sorted by name
    std::vector<std::string> _missing;     // names already logged as missing
};

// What the current context is, for the log and for choosing shader dialects.
struct GlContextInfo {
    std::string version;   // as the driver words it, "4.5 (Core Profile) Mesa 22.3.6"
    std::string renderer;  // the device or the software rasteriser
    bool openGlEs = false;
};

enum class GlBufferTarget : std::uint8_t { Vertices, Indices };
// Static buffers are written once; stream buffers are refilled every draw.
enum class GlBufferUsage : std::uint8_t { Static, Stream };
enum class GlFramebufferTarget : std::uint8_t { ReadAndDraw, Read, Draw };
enum class GlAttachment : std::uint8_t { Color, Depth };
enum class GlPixelFormat : std::uint8_t { Rgba8, Rgb8, Depth24 };
enum class GlClearTarget : std::uint8_t { Color, Depth, ColorAndDepth };
enum class GlCapability : std::uint8_t { DepthTest, CullFace, Blend, PolygonOffsetFill, ScissorTest, StencilTest };
enum class GlCompare : std::uint8_t { Less, LessOrEqual };
enum class GlFace : std::uint8_t { Front, Back };
enum class GlWinding : std::uint8_t { Clockwise, CounterClockwise };
enum class GlBlendFactor : std::uint8_t { Zero, One, SrcAlpha, OneMinusSrcAlpha };
enum class GlPrimitive : std::uint8_t { Triangles, TriangleStrip };

// Where one vertex input reads from the buffer bound for vertices: floats, taken as they are.
struct GlVertexAttribute {
    unsigned int location = 0;
    int floats = 0;
    std::size_t stride = 0;    // bytes from one vertex (or instance) to the next
    std::size_t offset = 0;    // bytes from the start of the buffer
    unsigned int divisor = 0;  // 0 steps it per vertex, 1 per instance
    bool normalizedBytes = false;  // unsigned bytes read as 0..1 in place of floats (packed colours)
};

// The game's one way to OpenGL: every call the renderer and the user interface make goes through
// here, on the current context. Counts and sizes are in GL's own units (vertices, pixels, bytes).
class Gl final {
public:
    Gl() = delete;

    static GlContextInfo DescribeContext();
    static int MaxSamples();
    // The colour format of the window's back buffer: a multisampled target resolved straight into
    // it must have the same one on GL ES.
    static GlPixelFormat WindowColorFormat();

    // The first error the driver recorded since the last call (0 when none); the rest are dropped.
    static unsigned int TakeErrors();

    // How many times the game has asked GL for something back (glGet*, glGetError, glReadPixels):
    // in a browser each is a wait on the GPU process, so a steady frame makes none.
    static std::uint64_t StateReads() noexcept;

    static void BindBuffer(GlBufferTarget target, const GlBuffer& buffer);
    // Replaces the contents of the buffer bound to the target.
    static void BufferData(GlBufferTarget target, std::span<const std::byte> bytes, GlBufferUsage usage);
    template <class Range>
    static void BufferData(GlBufferTarget target, const Range& values, GlBufferUsage usage) {
        BufferData(target, std::span<const std::byte>(std::as_bytes(std::span(values))), usage);
    }

    static void BindVertexArray(const GlVertexArray& vertexArray);
    static void UnbindVertexArray();
    // Into the bound vertex array, from the buffer bound for vertices.
    static void VertexAttribute(const GlVertexAttribute& attribute);

    // Samples 0 makes a plain renderbuffer, 1 and more a multisampled one.
    static void RenderbufferStorage(const GlRenderbuffer& renderbuffer, GlPixelFormat format, int samples, int width,
                                    int height);
    static void BindFramebuffer(GlFramebufferTarget target, const GlFramebuffer& framebuffer);
    static void BindDefaultFramebuffer(GlFramebufferTarget target);
    // To the framebuffer bound for drawing.
    static void AttachRenderbuffer(GlAttachment attachment, const GlRenderbuffer& renderbuffer);
    // The read framebuffer's colour onto the draw framebuffer's, pixel for pixel.
    static void BlitColor(int width, int height);
    // From the read framebuffer, bottom row first, four bytes a pixel with no padding.
    static void ReadPixels(int width, int height, std::span<std::uint8_t> rgba);

    // An RGBA image, four bytes a pixel, its first row at v = 0, filtered linearly.
    static void TextureImage(const GlTexture& texture, int width, int height, std::span<const std::uint8_t> rgba);
    // On texture unit 0, the one every shader here samples.
    static void BindTexture(const GlTexture& texture);

    static void Viewport(int x, int y, int width, int height);
    // Pixels from the bottom left, as the viewport counts them.
    static void Scissor(int x, int y, int width, int height);
    static void ClearColor(float r, float g, float b, float a);
    static void Clear(GlClearTarget target);
    static void Enable(GlCapability capability);
    static void Disable(GlCapability capability);
    static void DepthMask(bool write);
    static void DepthFunc(GlCompare compare);
    static void CullFace(GlFace face);
    static void FrontFace(GlWinding winding);
    static void BlendFuncSeparate(GlBlendFactor sourceColor, GlBlendFactor destinationColor, GlBlendFactor sourceAlpha,
                                  GlBlendFactor destinationAlpha);
    static void PolygonOffset(float factor, float units);

    static void DrawArrays(GlPrimitive primitive, int first, int count);
    static void DrawArraysInstanced(GlPrimitive primitive, int first, int count, int instances);
    // 32-bit indices from the start of the bound vertex array's index buffer.
    static void DrawElementsInstanced(GlPrimitive primitive, int count, int instances);
    // 16-bit indices from the bound vertex array's index buffer, starting at index `first`.
    static void DrawElements16(GlPrimitive primitive, int count, std::size_t first);
};

}  // namespace engine
