/*
 * Makes each kind of GL object one name at a time, wrapped in its owning handle so that it is
 * deleted when the handle goes, and closes the screen font for FontHandle.
 */
#include "graphics/gl/gl_handles.h"

#include <SDL_ttf.h>

namespace tarvel {

namespace {

// Asks the given GL generator for one name; a zero name yields a handle that tests false.
template <class Handle> Handle generated(void (*generate)(GLsizei, GLuint*)) {
    GLuint id = 0;
    generate(1, &id);
    return Handle(id);
}

} // namespace

GlTexture newTexture() {
    return generated<GlTexture>(glGenTextures);
}

GlBuffer newBuffer() {
    return generated<GlBuffer>(glGenBuffers);
}

GlVertexArray newVertexArray() {
    return generated<GlVertexArray>(glGenVertexArrays);
}

GlFramebuffer newFramebuffer() {
    return generated<GlFramebuffer>(glGenFramebuffers);
}

GlRenderbuffer newRenderbuffer() {
    return generated<GlRenderbuffer>(glGenRenderbuffers);
}

GlSampler newSampler() {
    return generated<GlSampler>(glGenSamplers);
}

void FontDeleter::operator()(TTF_Font* font) const {
    TTF_CloseFont(font);
}

} // namespace tarvel
