#pragma once

#include <string>
#include <string_view>

namespace engine {

// A linked GL shader program, written in the GLSL that OpenGL 3.3 core and OpenGL ES 3.0 share:
// the version line is added here. Needs a current context; throws std::runtime_error with the
// compiler's log when a shader does not build.
class GlProgram final {
public:
    GlProgram(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    unsigned int id() const noexcept { return _program; }
    void Use() const;
    int Uniform(const char* name) const;

private:
    unsigned int _program = 0;
    std::string _name;
};

}  // namespace engine
