#pragma once
// Shader programs from their sources; a failure is reported on stderr.

#include "graphics/gl/gl_handles.h"

namespace tarvel {

// The linked program, or none.
GlProgram linkProgram(const char* vertex, const char* fragment);

} // namespace tarvel
