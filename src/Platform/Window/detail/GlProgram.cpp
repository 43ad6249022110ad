#include "Platform/Window/detail/GlProgram.h"

#include <vector>

namespace Platform::detail {

GlProgram::~GlProgram() {
    if (program_) glDeleteProgram(program_);
}

GLuint GlProgram::Compile(GLenum stage, std::string_view defines, std::string_view source, std::string& log) {
    const std::string text = "#version 330 core\n" + std::string(defines) + std::string(source);
    const char* pointer = text.c_str();
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &pointer, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> buffer(static_cast<std::size_t>(length > 1 ? length : 1));
    glGetShaderInfoLog(shader, length, nullptr, buffer.data());
    log = buffer.data();
    glDeleteShader(shader);
    return 0;
}

bool GlProgram::Build(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource,
                      std::string& error, std::string_view defines) {
    std::string log;
    const GLuint vertex = Compile(GL_VERTEX_SHADER, defines, vertexSource, log);
    if (!vertex) {
        error = "RENDER: shader " + std::string(name) + ", vertex stage: " + log;
        return false;
    }
    const GLuint fragment = Compile(GL_FRAGMENT_SHADER, defines, fragmentSource, log);
    if (!fragment) {
        glDeleteShader(vertex);
        error = "RENDER: shader " + std::string(name) + ", fragment stage: " + log;
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vertex);
    glAttachShader(program_, fragment);
    glLinkProgram(program_);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (ok) return true;
    char buffer[2048] = {};
    glGetProgramInfoLog(program_, sizeof buffer, nullptr, buffer);
    error = "RENDER: shader " + std::string(name) + ", link: " + buffer;
    glDeleteProgram(program_);
    program_ = 0;
    return false;
}

} // namespace Platform::detail
