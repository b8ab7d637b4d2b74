/*
 * Builds a GL program from a vertex and a fragment source and owns it until destruction. The
 * constructor compiles both shaders, links them and throws with the driver's log if a step fails,
 * so an object that exists holds a linked program. Callers then make it current with Use and ask
 * Uniform for locations. A GL context must be current throughout.
 */
#include "engine/render/GlProgram.hpp"

#include <epoxy/gl.h>

#include <stdexcept>
#include <vector>

namespace engine {

namespace {

std::string VersionHeader() {
    // The same sources run on desktop GL and on GL ES; only the first lines differ.
    return epoxy_is_desktop_gl() ? "#version 330 core\n" : "#version 300 es\nprecision highp float;\n";
}

GLuint Compile(GLenum type, std::string_view source, const std::string& name) {
    const GLuint shader = glCreateShader(type);
    const std::string text = VersionHeader() + std::string(source);
    const char* pointer = text.c_str();
    glShaderSource(shader, 1, &pointer, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // At least one zero byte, so that an absent log still reads as a string.
        std::vector<char> log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        glDeleteShader(shader);
        throw std::runtime_error("the " + name + (type == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                                 " shader does not compile: " + std::string(log.data()));
    }
    return shader;
}

}  // namespace

GlProgram::GlProgram(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource)
    : _name(name) {
    const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource, _name);
    GLuint fragment = 0;
    try {
        fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource, _name);
    } catch (...) {
        // Nothing else owns the vertex shader when the fragment shader fails.
        glDeleteShader(vertex);
        throw;
    }
    _program = glCreateProgram();
    glAttachShader(_program, vertex);
    glAttachShader(_program, fragment);
    glLinkProgram(_program);
    // Attached shaders are only marked here; GL frees them when the program goes.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(_program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetProgramiv(_program, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
        glGetProgramInfoLog(_program, length, nullptr, log.data());
        // A throwing constructor never reaches the destructor, so the program is deleted by hand.
        glDeleteProgram(_program);
        throw std::runtime_error("the " + _name + " shader does not link: " + std::string(log.data()));
    }
}

GlProgram::~GlProgram() {
    if (_program != 0) {
        glDeleteProgram(_program);
    }
}

void GlProgram::Use() const { glUseProgram(_program); }

// Asks the driver on each call. An unknown name gives -1, a location that glUniform calls ignore.
int GlProgram::Uniform(const char* name) const { return glGetUniformLocation(_program, name); }

}  // namespace engine
