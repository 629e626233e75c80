#pragma once
// Owning handles of the display's objects: the SDL window and GL context, the screen font,
// decoded images and the GL textures, buffers, vertex arrays, programs, framebuffers,
// renderbuffers and samplers. Each lets go of its object when it goes; they move, never copy.
// GL objects must go while their context is current: their owners are declared after the
// context's owner, so that they are torn down first.

#include <SDL.h>
#include <epoxy/gl.h>

#include <memory>
#include <utility>

typedef struct _TTF_Font TTF_Font;

namespace tarvel {

template <void (*Delete)(GLuint)> class GlName {
  public:
    GlName() = default;
    explicit GlName(GLuint id) : id_(id) {}
    ~GlName() { reset(); }
    GlName(GlName&& other) noexcept : id_(std::exchange(other.id_, 0)) {}
    GlName& operator=(GlName&& other) noexcept {
        if (this != &other) {
            reset(std::exchange(other.id_, 0));
        }
        return *this;
    }
    GlName(const GlName&) = delete;
    GlName& operator=(const GlName&) = delete;

    GLuint get() const { return id_; }
    explicit operator bool() const { return id_ != 0; }
    // Lets go of the object held and holds the given one.
    void reset(GLuint id = 0) {
        if (id_ != 0) {
            Delete(id_);
        }
        id_ = id;
    }

  private:
    GLuint id_ = 0;
};

namespace gldelete {
inline void texture(GLuint id) {
    glDeleteTextures(1, &id);
}
inline void buffer(GLuint id) {
    glDeleteBuffers(1, &id);
}
inline void vertexArray(GLuint id) {
    glDeleteVertexArrays(1, &id);
}
inline void program(GLuint id) {
    glDeleteProgram(id);
}
inline void framebuffer(GLuint id) {
    glDeleteFramebuffers(1, &id);
}
inline void renderbuffer(GLuint id) {
    glDeleteRenderbuffers(1, &id);
}
inline void sampler(GLuint id) {
    glDeleteSamplers(1, &id);
}
} // namespace gldelete

using GlTexture = GlName<&gldelete::texture>;
using GlBuffer = GlName<&gldelete::buffer>;
using GlVertexArray = GlName<&gldelete::vertexArray>;
using GlProgram = GlName<&gldelete::program>;
using GlFramebuffer = GlName<&gldelete::framebuffer>;
using GlRenderbuffer = GlName<&gldelete::renderbuffer>;
using GlSampler = GlName<&gldelete::sampler>;

// New GL objects, one of a kind each.
GlTexture newTexture();
GlBuffer newBuffer();
GlVertexArray newVertexArray();
GlFramebuffer newFramebuffer();
GlRenderbuffer newRenderbuffer();
GlSampler newSampler();

struct WindowDeleter {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};
using WindowHandle = std::unique_ptr<SDL_Window, WindowDeleter>;

// SDL_GLContext is a plain pointer; deleting the current context leaves none current.
struct ContextDeleter {
    void operator()(void* context) const { SDL_GL_DeleteContext(context); }
};
using ContextHandle = std::unique_ptr<void, ContextDeleter>;

struct FontDeleter {
    void operator()(TTF_Font* font) const;
};
using FontHandle = std::unique_ptr<TTF_Font, FontDeleter>;

struct ImageDeleter {
    void operator()(SDL_Surface* image) const { SDL_FreeSurface(image); }
};
using ImageHandle = std::unique_ptr<SDL_Surface, ImageDeleter>;

} // namespace tarvel
