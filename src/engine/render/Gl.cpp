// SPDX-License-Identifier: MIT
#include "engine/render/Gl.hpp"

#include "engine/core/Assert.hpp"
#include "engine/core/Log.hpp"

#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>  // the browser's WebGL 2, which is OpenGL ES 3.0, linked in directly
#else
#include <epoxy/gl.h>
#endif
#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

namespace engine {

namespace {

// Shared by every wrapper below that asks GL for an answer: shader and program building, the
// context queries, error draining and pixel reads all add to it, and Gl::StateReads hands it out.
// It only grows, so a caller measures a stretch of work by subtracting two readings. It is a plain
// integer without synchronisation, which fits code that keeps its GL calls on one thread.
std::uint64_t stateReads = 0;

// Every call that waits for an answer from GL goes through here first.
void CountRead() noexcept { ++stateReads; }

// On the desktop build epoxy answers from the current context, so a context must be current before
// shaders are built or the window's format is asked for.
bool IsDesktopGl() {
#if defined(__EMSCRIPTEN__)
    return false;
#else
    return epoxy_is_desktop_gl();
#endif
}

std::string VersionHeader() {
    // The same sources run on desktop GL and on GL ES; only the first lines differ.
    return IsDesktopGl() ? "#version 330 core\n" : "#version 300 es\nprecision highp float;\n";
}

// Returns a shader the caller must delete. On failure the shader is deleted here before the throw,
// so nothing is left for the caller to free.
GLuint Compile(GLenum type, std::string_view source, const std::string& name) {
    const GLuint shader = glCreateShader(type);
    const std::string text = VersionHeader() + std::string(source);
    const char* pointer = text.c_str();
    // The null length array tells GL that the text ends at its zero byte, which c_str()
    // guarantees. GL copies the text during this call, so the local string may go afterwards.
    glShaderSource(shader, 1, &pointer, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    CountRead();
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        CountRead();
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // GL's length counts the closing zero, and is 0 when there is no log. One zeroed byte is
        // kept even then, so that log.data() still reads as an empty string in the message.
        std::vector<char> log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        glDeleteShader(shader);
        throw std::runtime_error("the " + name + (type == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                                 " shader does not compile: " + std::string(log.data()));
    }
    return shader;
}

std::string ContextString(GLenum name) {
    CountRead();
    const GLubyte* text = glGetString(name);
    // glGetString gives null when it fails, and a std::string must not be built from null.
    return text ? reinterpret_cast<const char*>(text) : "";
}

// The ToGl overloads turn the engine's enums into GL's constants. Those written as a single
// condition send every value but the first to the second constant, so an enumerator added to such
// an enum needs its own case here.
GLenum ToGl(GlBufferTarget target) {
    return target == GlBufferTarget::Vertices ? GL_ARRAY_BUFFER : GL_ELEMENT_ARRAY_BUFFER;
}

GLenum ToGl(GlBufferUsage usage) { return usage == GlBufferUsage::Static ? GL_STATIC_DRAW : GL_STREAM_DRAW; }

// The last enumerator breaks out to the return below the switch, so each path returns a value.
// With no default label, a compiler that checks switches can point out a new enumerator that has
// no case. The longer overloads below follow the same shape.
GLenum ToGl(GlFramebufferTarget target) {
    switch (target) {
        case GlFramebufferTarget::Read:
            return GL_READ_FRAMEBUFFER;
        case GlFramebufferTarget::Draw:
            return GL_DRAW_FRAMEBUFFER;
        case GlFramebufferTarget::ReadAndDraw:
            break;
    }
    return GL_FRAMEBUFFER;
}

GLenum ToGl(GlAttachment attachment) {
    return attachment == GlAttachment::Color ? GL_COLOR_ATTACHMENT0 : GL_DEPTH_ATTACHMENT;
}

GLenum ToGl(GlPixelFormat format) {
    switch (format) {
        case GlPixelFormat::Rgba8:
            return GL_RGBA8;
        case GlPixelFormat::Rgb8:
            return GL_RGB8;
        case GlPixelFormat::Depth24:
            break;
    }
    return GL_DEPTH_COMPONENT24;
}

GLbitfield ToGl(GlClearTarget target) {
    switch (target) {
        case GlClearTarget::Color:
            return GL_COLOR_BUFFER_BIT;
        case GlClearTarget::Depth:
            return GL_DEPTH_BUFFER_BIT;
        case GlClearTarget::ColorAndDepth:
            break;
    }
    return GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
}

GLenum ToGl(GlCapability capability) {
    switch (capability) {
        case GlCapability::DepthTest:
            return GL_DEPTH_TEST;
        case GlCapability::CullFace:
            return GL_CULL_FACE;
        case GlCapability::Blend:
            return GL_BLEND;
        case GlCapability::ScissorTest:
            return GL_SCISSOR_TEST;
        case GlCapability::StencilTest:
            return GL_STENCIL_TEST;
        case GlCapability::PolygonOffsetFill:
            break;
    }
    return GL_POLYGON_OFFSET_FILL;
}

GLenum ToGl(GlCompare compare) { return compare == GlCompare::Less ? GL_LESS : GL_LEQUAL; }

GLenum ToGl(GlFace face) { return face == GlFace::Front ? GL_FRONT : GL_BACK; }

GLenum ToGl(GlWinding winding) { return winding == GlWinding::Clockwise ? GL_CW : GL_CCW; }

GLenum ToGl(GlBlendFactor factor) {
    switch (factor) {
        case GlBlendFactor::Zero:
            return GL_ZERO;
        case GlBlendFactor::One:
            return GL_ONE;
        case GlBlendFactor::SrcAlpha:
            return GL_SRC_ALPHA;
        case GlBlendFactor::OneMinusSrcAlpha:
            break;
    }
    return GL_ONE_MINUS_SRC_ALPHA;
}

GLenum ToGl(GlPrimitive primitive) { return primitive == GlPrimitive::Triangles ? GL_TRIANGLES : GL_TRIANGLE_STRIP; }

}  // namespace

// --- Handles ---

template <GlObjectKind Kind>
GlHandle<Kind>::GlHandle() {
    // The kind is known at compile time, so each instantiation holds just its own call. The final
    // else takes whatever is not named above it: a new kind needs its own branch here and in
    // Release, or it would be made as a framebuffer.
    if constexpr (Kind == GlObjectKind::Buffer) {
        glGenBuffers(1, &_id);
    } else if constexpr (Kind == GlObjectKind::VertexArray) {
        glGenVertexArrays(1, &_id);
    } else if constexpr (Kind == GlObjectKind::Texture) {
        glGenTextures(1, &_id);
    } else if constexpr (Kind == GlObjectKind::Renderbuffer) {
        glGenRenderbuffers(1, &_id);
    } else {
        glGenFramebuffers(1, &_id);
    }
}

template <GlObjectKind Kind>
void GlHandle<Kind>::Release() noexcept {
    // A moved-from handle holds 0 and stops here.
    if (_id == 0) {
        return;
    }
    if constexpr (Kind == GlObjectKind::Buffer) {
        glDeleteBuffers(1, &_id);
    } else if constexpr (Kind == GlObjectKind::VertexArray) {
        glDeleteVertexArrays(1, &_id);
    } else if constexpr (Kind == GlObjectKind::Texture) {
        glDeleteTextures(1, &_id);
    } else if constexpr (Kind == GlObjectKind::Renderbuffer) {
        glDeleteRenderbuffers(1, &_id);
    } else {
        glDeleteFramebuffers(1, &_id);
    }
    // Zeroing the id makes a second Release do nothing.
    _id = 0;
}

// The constructor and Release are defined in this source file, so other files can link only
// against the kinds instantiated here. The list pairs with the extern template lines in the
// header, and a new kind needs both.
template class GlHandle<GlObjectKind::Buffer>;
template class GlHandle<GlObjectKind::VertexArray>;
template class GlHandle<GlObjectKind::Texture>;
template class GlHandle<GlObjectKind::Renderbuffer>;
template class GlHandle<GlObjectKind::Framebuffer>;

// --- Programs ---

GlProgram::GlProgram(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource)
    : _name(name) {
    // The destructor does not run when a constructor throws, so each failure path below has to
    // delete by hand what was made so far.
    const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource, _name);
    GLuint fragment = 0;
    try {
        fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource, _name);
    } catch (...) {
        // The vertex shader already exists when the fragment shader fails, and nothing else would
        // delete it.
        glDeleteShader(vertex);
        throw;
    }
    _program = glCreateProgram();
    glAttachShader(_program, vertex);
    glAttachShader(_program, fragment);
    glLinkProgram(_program);
    // Deleting an attached shader only marks it: GL keeps it until the program that holds it is
    // deleted. From here on the program is the one object to clean up, whether or not the link
    // worked.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    CountRead();
    glGetProgramiv(_program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        CountRead();
        glGetProgramiv(_program, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
        glGetProgramInfoLog(_program, length, nullptr, log.data());
        glDeleteProgram(_program);
        throw std::runtime_error("the " + _name + " shader does not link: " + std::string(log.data()));
    }

    // Every uniform the linker kept, by the name the shaders use. An array answers to its bare
    // name and to each element's, as the driver's own lookup would.
    GLint count = 0;
    CountRead();
    glGetProgramiv(_program, GL_ACTIVE_UNIFORMS, &count);
    GLint longest = 0;
    CountRead();
    glGetProgramiv(_program, GL_ACTIVE_UNIFORM_MAX_LENGTH, &longest);
    // GL's longest name counts the closing zero, so one buffer serves every uniform. At least one
    // byte is kept for a program that has no uniforms.
    std::vector<char> buffer(static_cast<std::size_t>(std::max(longest, 1)), '\0');
    for (GLint i = 0; i < count; ++i) {
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        CountRead();
        glGetActiveUniform(_program, static_cast<GLuint>(i), static_cast<GLsizei>(buffer.size()), &length, &size, &type,
                           buffer.data());
        // Here the length leaves out the closing zero, so the string is exactly the name.
        std::string uniform(buffer.data(), static_cast<std::size_t>(length));
        CountRead();
        const int location = glGetUniformLocation(_program, uniform.c_str());
        if (location < 0) {
            continue;  // a uniform block's member: set through its buffer, not by location
        }
        // GL lists an array of plain values once, under its first element, with its size. For
        // "lights[0]" of size 3 the table gets "lights[1]", "lights[2]", "lights" and "lights[0]",
        // where the last two share one location. The bare name is cut out before the full name is
        // moved away below.
        if (uniform.ends_with("[0]")) {
            const std::string bare = uniform.substr(0, uniform.size() - 3);
            for (GLint element = 1; element < size; ++element) {
                const std::string elementName = fmt::format("{}[{}]", bare, element);
                CountRead();
                _uniforms.push_back({elementName, glGetUniformLocation(_program, elementName.c_str())});
            }
            _uniforms.push_back({bare, location});
        }
        _uniforms.push_back({std::move(uniform), location});
    }
    // Uniform() finds names by binary search, which needs this order. Nothing is added to the
    // table after this.
    std::sort(_uniforms.begin(), _uniforms.end(),
              [](const ActiveUniform& a, const ActiveUniform& b) { return a.name < b.name; });
}

GlProgram::~GlProgram() { Release(); }

// Taking the program id and leaving 0 behind keeps the moved-from object's destructor from
// deleting a program that now belongs here.
GlProgram::GlProgram(GlProgram&& other) noexcept
    : _program(std::exchange(other._program, 0)),
      _name(std::move(other._name)),
      _uniforms(std::move(other._uniforms)),
      _missing(std::move(other._missing)) {}

GlProgram& GlProgram::operator=(GlProgram&& other) noexcept {
    if (this != &other) {
        // The program held so far is deleted first, since overwriting its id would leak it.
        Release();
        _program = std::exchange(other._program, 0);
        _name = std::move(other._name);
        _uniforms = std::move(other._uniforms);
        _missing = std::move(other._missing);
    }
    return *this;
}

void GlProgram::Release() noexcept {
    if (_program != 0) {
        glDeleteProgram(_program);
        _program = 0;
    }
}

void GlProgram::Use() const { glUseProgram(_program); }

// Not const, because a name that is not found is remembered in _missing. That list is what keeps a
// lookup repeated every frame from logging every frame.
GlUniform GlProgram::Uniform(std::string_view name) {
    const auto found = std::lower_bound(_uniforms.begin(), _uniforms.end(), name,
                                        [](const ActiveUniform& a, std::string_view b) { return a.name < b; });
    if (found != _uniforms.end() && found->name == name) {
        return GlUniform(_program, found->location);
    }
    if (std::find(_missing.begin(), _missing.end(), name) == _missing.end()) {
        _missing.emplace_back(name);
        Log::Warning(fmt::format("The {} shader has no uniform {}; setting it does nothing.", _name, name));
    }
    return GlUniform();
}

// A location means something only within its own program: location 3 of another program could be a
// different uniform here. An empty handle passes the assertion and gives false, so setting a
// missing uniform quietly does nothing.
bool GlProgram::Owns(GlUniform uniform) const noexcept {
    ENGINE_ASSERT(!uniform || uniform._program == _program, "a uniform is set on a program it does not belong to");
    return uniform && uniform._program == _program;
}

// The glUniform calls write to whichever program is in use, not to this object's, so Use() has to
// come first. Owns checks the handle, not which program is current. The same holds for the
// overloads below.
void GlProgram::SetUniform(GlUniform uniform, float value) const {
    if (Owns(uniform)) {
        glUniform1f(uniform._location, value);
    }
}

void GlProgram::SetUniform(GlUniform uniform, Vector2 value) const {
    if (Owns(uniform)) {
        glUniform2f(uniform._location, value.x, value.y);
    }
}

void GlProgram::SetUniform(GlUniform uniform, Vector3 value) const {
    if (Owns(uniform)) {
        glUniform3f(uniform._location, value.x, value.y, value.z);
    }
}

void GlProgram::SetUniform(GlUniform uniform, const Vector4& value) const {
    if (Owns(uniform)) {
        glUniform4f(uniform._location, value.x, value.y, value.z, value.w);
    }
}

void GlProgram::SetUniform(GlUniform uniform, const Matrix4& value) const {
    if (Owns(uniform)) {
        // The matrix goes over as 16 floats in a row, column by column as glm stores them, so GL
        // is told not to transpose.
        glUniformMatrix4fv(uniform._location, 1, GL_FALSE, &value[0][0]);
    }
}

// --- The context and its state ---

GlContextInfo Gl::DescribeContext() {
    return {.version = ContextString(GL_VERSION), .renderer = ContextString(GL_RENDERER), .openGlEs = !IsDesktopGl()};
}

int Gl::MaxSamples() {
    // Should the query fail, GL leaves the variable alone and the answer is 1.
    GLint samples = 1;
    CountRead();
    glGetIntegerv(GL_MAX_SAMPLES, &samples);
    return samples;
}

GlPixelFormat Gl::WindowColorFormat() {
#if defined(__EMSCRIPTEN__)
    // A browser's context is always OpenGL ES, which names the window's buffer GL_BACK only.
    const GLenum windowBuffer = GL_BACK;
#else
    // Desktop GL names the default framebuffer's buffers by side, so the back buffer is asked for
    // as GL_BACK_LEFT there, while ES accepts GL_BACK.
    const GLenum windowBuffer = IsDesktopGl() ? GL_BACK_LEFT : GL_BACK;
#endif
    // The query reads the framebuffer bound for drawing, so the window's is bound for a moment and
    // the caller's put back afterwards. The read binding is not touched.
    GLint previous = 0;
    CountRead();
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    GLint alphaBits = 0;
    CountRead();
    glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, windowBuffer, GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE,
                                          &alphaBits);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(previous));
    return alphaBits > 0 ? GlPixelFormat::Rgba8 : GlPixelFormat::Rgb8;
}

// GL can hold several error flags, and each glGetError takes one, so the loop runs until none is
// left. Otherwise an old error would be blamed on the calls before the next check. The value
// returned is GL's own error code.
unsigned int Gl::TakeErrors() {
    CountRead();
    const GLenum first = glGetError();
    if (first == GL_NO_ERROR) {
        return 0;
    }
    do {
        CountRead();
    } while (glGetError() != GL_NO_ERROR);
    return first;
}

std::uint64_t Gl::StateReads() noexcept { return stateReads; }

// GL stores the index buffer binding in the bound vertex array, so bind the vertex array before
// its indices. The vertices binding is not stored there; VertexAttribute picks it up instead.
void Gl::BindBuffer(GlBufferTarget target, const GlBuffer& buffer) { glBindBuffer(ToGl(target), buffer.id()); }

void Gl::BufferData(GlBufferTarget target, std::span<const std::byte> bytes, GlBufferUsage usage) {
    // This gives the buffer a new store of exactly this many bytes, so the size may differ from
    // one call to the next.
    glBufferData(ToGl(target), static_cast<GLsizeiptr>(bytes.size()), bytes.data(), ToGl(usage));
}

void Gl::BindVertexArray(const GlVertexArray& vertexArray) { glBindVertexArray(vertexArray.id()); }

void Gl::UnbindVertexArray() { glBindVertexArray(0); }

// GL notes the buffer bound for vertices at the moment of this call, so that buffer must be bound
// first. Binding another one later does not change the attribute.
void Gl::VertexAttribute(const GlVertexAttribute& attribute) {
    glEnableVertexAttribArray(attribute.location);
    // GL takes the offset into the bound buffer in the place of a pointer.
    glVertexAttribPointer(attribute.location, attribute.floats,
                          attribute.normalizedBytes ? GL_UNSIGNED_BYTE : GL_FLOAT,
                          attribute.normalizedBytes ? GL_TRUE : GL_FALSE, static_cast<GLsizei>(attribute.stride), reinterpret_cast<const void*>(attribute.offset));
    // An attribute in a new vertex array already steps per vertex, so only other divisors need the
    // call.
    if (attribute.divisor != 0) {
        glVertexAttribDivisor(attribute.location, attribute.divisor);
    }
}

// The renderbuffer stays bound afterwards.
void Gl::RenderbufferStorage(const GlRenderbuffer& renderbuffer, GlPixelFormat format, int samples, int width,
                             int height) {
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer.id());
    if (samples > 0) {
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, ToGl(format), width, height);
    } else {
        glRenderbufferStorage(GL_RENDERBUFFER, ToGl(format), width, height);
    }
}

void Gl::BindFramebuffer(GlFramebufferTarget target, const GlFramebuffer& framebuffer) {
    glBindFramebuffer(ToGl(target), framebuffer.id());
}

void Gl::BindDefaultFramebuffer(GlFramebufferTarget target) { glBindFramebuffer(ToGl(target), 0); }

void Gl::AttachRenderbuffer(GlAttachment attachment, const GlRenderbuffer& renderbuffer) {
    // GL_FRAMEBUFFER means the draw binding here, so a framebuffer bound for reading alone is not
    // changed.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, ToGl(attachment), GL_RENDERBUFFER, renderbuffer.id());
}

void Gl::BlitColor(int width, int height) {
    // Source and destination are the same rectangle, as GL ES demands when a multisampled
    // framebuffer is resolved. Only colour is copied, and the scissor test, if enabled, cuts the
    // copy too.
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

void Gl::ReadPixels(int width, int height, std::span<std::uint8_t> rgba) {
    ENGINE_ASSERT(rgba.size() >= static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4,
                  "the pixels read do not fit the buffer given for them");
    // A buffer that is too short is left untouched even where the assertion does not stop the
    // program. The sides are widened before multiplying, so large sizes do not overflow an int;
    // 100 by 50 pixels need 20000 bytes.
    if (rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        return;
    }
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    CountRead();
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
}

void Gl::TextureImage(const GlTexture& texture, int width, int height, std::span<const std::uint8_t> rgba) {
    ENGINE_ASSERT(rgba.size() >= static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4,
                  "a texture's pixels are fewer than its size needs");
    if (rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        return;
    }
    BindTexture(texture);
    // GL's default minifying filter expects mipmaps, and only level 0 is uploaded here. Without
    // this line the texture would count as incomplete and not sample its image.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Rows of four-byte pixels always end on a multiple of 4, so this alignment adds no padding
    // whatever the width.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
}

void Gl::BindTexture(const GlTexture& texture) {
    // The bind below acts on the active unit, so unit 0 is chosen each time. The texture is left
    // bound, and TextureImage relies on that for the calls after its bind.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture.id());
}

void Gl::Viewport(int x, int y, int width, int height) { glViewport(x, y, width, height); }

void Gl::Scissor(int x, int y, int width, int height) { glScissor(x, y, width, height); }

void Gl::ClearColor(float r, float g, float b, float a) { glClearColor(r, g, b, a); }

// Clearing obeys the current state: with DepthMask(false) the depth buffer keeps its values, and
// an enabled scissor test limits the cleared area.
void Gl::Clear(GlClearTarget target) { glClear(ToGl(target)); }

void Gl::Enable(GlCapability capability) { glEnable(ToGl(capability)); }

void Gl::Disable(GlCapability capability) { glDisable(ToGl(capability)); }

void Gl::DepthMask(bool write) { glDepthMask(write ? GL_TRUE : GL_FALSE); }

void Gl::DepthFunc(GlCompare compare) { glDepthFunc(ToGl(compare)); }

void Gl::CullFace(GlFace face) { glCullFace(ToGl(face)); }

void Gl::FrontFace(GlWinding winding) { glFrontFace(ToGl(winding)); }

// Colour and alpha get their own factors, so a draw can blend its colour and still control the
// alpha left in the target.
void Gl::BlendFuncSeparate(GlBlendFactor sourceColor, GlBlendFactor destinationColor, GlBlendFactor sourceAlpha,
                           GlBlendFactor destinationAlpha) {
    glBlendFuncSeparate(ToGl(sourceColor), ToGl(destinationColor), ToGl(sourceAlpha), ToGl(destinationAlpha));
}

// Takes effect only while GlCapability::PolygonOffsetFill is enabled.
void Gl::PolygonOffset(float factor, float units) { glPolygonOffset(factor, units); }

void Gl::DrawArrays(GlPrimitive primitive, int first, int count) { glDrawArrays(ToGl(primitive), first, count); }

void Gl::DrawArraysInstanced(GlPrimitive primitive, int first, int count, int instances) {
    glDrawArraysInstanced(ToGl(primitive), first, count, instances);
}

void Gl::DrawElementsInstanced(GlPrimitive primitive, int count, int instances) {
    // With an index buffer bound, the pointer argument is a byte offset into it, so null means its
    // first index.
    glDrawElementsInstanced(ToGl(primitive), count, GL_UNSIGNED_INT, nullptr, instances);
}

void Gl::DrawElements16(GlPrimitive primitive, int count, std::size_t first) {
    // GL wants the start in bytes, so the index is scaled by the two bytes of each: starting at
    // index 6 gives offset 12.
    glDrawElements(ToGl(primitive), count, GL_UNSIGNED_SHORT,
                   reinterpret_cast<const void*>(first * sizeof(std::uint16_t)));
}

}  // namespace engine
