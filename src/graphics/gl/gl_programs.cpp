/*
 * Compiles a vertex and a fragment shader and links them into a program owned by a GlProgram. Any
 * compile or link failure prints the GL info log to stderr and yields an empty handle, which
 * callers test with its bool.
 */
#include "graphics/gl/gl_programs.h"

#include <cstdio>

namespace tarvel {

namespace {

GLuint compileShader(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    // The log is cut to what fits in 1024 bytes; the failed shader is deleted so that it does not
    // linger.
    if (ok == 0) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        std::fprintf(stderr, "tarvel: shader: %s\n", log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

GlProgram linkProgram(const char* vertex, const char* fragment) {
    const GLuint vs = compileShader(GL_VERTEX_SHADER, vertex);
    const GLuint fs = compileShader(GL_FRAGMENT_SHADER, fragment);
    if (vs == 0 || fs == 0) {
        // Deleting name 0 is ignored by GL, so this holds whichever of the two failed.
        glDeleteShader(vs);
        glDeleteShader(fs);
        return GlProgram{};
    }
    GlProgram program(glCreateProgram());
    glAttachShader(program.get(), vs);
    glAttachShader(program.get(), fs);
    glLinkProgram(program.get());
    // Shaders still attached are only flagged for deletion and go with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program.get(), GL_LINK_STATUS, &ok);
    if (ok == 0) {
        char log[1024] = {};
        glGetProgramInfoLog(program.get(), sizeof log, nullptr, log);
        std::fprintf(stderr, "tarvel: shader program: %s\n", log);
        return GlProgram{};
    }
    return program;
}

} // namespace tarvel
