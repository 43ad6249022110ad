#pragma once
#include <epoxy/gl.h>

#include <string>
#include <string_view>

namespace Platform::detail {

/// One linked shader program. Sources are GLSL 3.30 core without the version line, which is added.
class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    /// Compiles and links; false with error set (the stage and the compiler's log) when it fails.
    /// defines ("#define NAME VALUE" lines) go before both sources: a software renderer works out
    /// both sides of every branch, so a program made for one case leaves the others out.
    bool Build(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource, std::string& error,
               std::string_view defines = {});
    void Use() const { glUseProgram(program_); }
    /// Location of a uniform (-1 when the compiler dropped it).
    GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }
    GLuint id() const { return program_; }

private:
    static GLuint Compile(GLenum stage, std::string_view defines, std::string_view source, std::string& log);
    GLuint program_ = 0;
};

} // namespace Platform::detail
