// The run scene on OpenGL: the three meshes, the fixed camera, and the draws of a frame
// collected per texture and mesh, placed in the scene and issued as a few draws.

#include "graphics/gl/gl_display.h"

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <iterator>

namespace tarvel {

namespace {

// The scene's vertex table: top face, side faces of the box below it, an unused entry, and
// the billboard. Texture coordinates follow from the positions (see sceneVertices).
struct Position {
    float x, y, z;
};
constexpr Position VertexPositions[31] = {
    {-1, 0, 0},  {-1, 0, 2},   {1, 0, 0},   {1, 0, 2},   {1, 0, 0},    {-1, 0, 2},  {-1, 0, 0},
    {1, 0, 0},   {-1, -1, 0},  {1, -1, 0},  {-1, -1, 0}, {1, 0, 0},    {1, 0, 0},   {1, 0, 2},
    {1, -1, 2},  {1, -1, 0},   {1, 0, 0},   {1, -1, 2},  {-1, 0, 2},   {-1, 0, 0},  {-1, -1, 2},
    {-1, 0, 0},  {-1, -1, 0},  {-1, -1, 2}, {0, 0, 0},   {-0.5, 1, 0}, {0.5, 1, 0}, {-0.5, 0, 0},
    {0.5, 0, 0}, {-0.5, 0, 0}, {0.5, 1, 0}};

struct MeshRange {
    GLint first;
    GLsizei count;
};
constexpr MeshRange MeshRanges[3] = {{0, 6}, {6, 18}, {25, 6}};

struct SceneVertex {
    float x, y, z, u, v;
};

constexpr std::array<SceneVertex, 31> sceneVertices() {
    std::array<SceneVertex, 31> out{};
    for (int i = 0; i < 31; ++i) {
        const Position p = VertexPositions[i];
        float u = 0;
        float v = 0;
        if (i <= 5) { // top: tu = z / 2, tv = (x + 1) / 2
            u = p.z / 2;
            v = (p.x + 1) / 2;
        } else if (i <= 11) { // front: tu = (x + 1) / 2, tv = -y
            u = (p.x + 1) / 2;
            v = -p.y;
        } else if (i <= 23) { // right and left: tu = z / 2, tv = -y
            u = p.z / 2;
            v = -p.y;
        } else if (i >= 25) { // billboard: tu = x + 0.5, tv = 1 - y
            u = p.x + 0.5f;
            v = 1 - p.y;
        }
        out[static_cast<std::size_t>(i)] = {p.x, p.y, p.z, u, v};
    }
    return out;
}

constexpr std::array<SceneVertex, 31> MeshVertices = sceneVertices();

const char* const Vertex2d = R"(#version 330 core
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 texCoordIn;
uniform vec2 target;
uniform bool flipY;
out vec2 texCoord;
void main() {
    vec2 ndc = position / target * 2.0 - 1.0;
    if (flipY) {
        ndc.y = -ndc.y;
    }
    gl_Position = vec4(ndc, 0.0, 1.0);
    texCoord = texCoordIn;
}
)";

// The fragment programs of the 2D quads, in the order of QuadKind: a plain copy, a copy
// without its transparent texels, a colour, and text (the colour through the glyphs' alpha).
const char* const Fragment2d[] = {
    R"(#version 330 core
in vec2 texCoord;
uniform sampler2D image;
out vec4 result;
void main() {
    result = texture(image, texCoord);
}
)",
    R"(#version 330 core
in vec2 texCoord;
uniform sampler2D image;
out vec4 result;
void main() {
    vec4 texel = texture(image, texCoord);
    if (texel.a < 0.5) {
        discard;
    }
    result = texel;
}
)",
    R"(#version 330 core
uniform vec3 colour;
out vec4 result;
void main() {
    result = vec4(colour, 1.0);
}
)",
    R"(#version 330 core
in vec2 texCoord;
uniform sampler2D image;
uniform vec3 colour;
out vec4 result;
void main() {
    result = vec4(colour, texture(image, texCoord).a);
}
)"};

// The vertices come placed in the scene, each with its face's tint.
const char* const Vertex3d = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec2 texCoordIn;
layout(location = 2) in vec3 tintIn;
uniform mat4 viewProjection;
out vec2 texCoord;
flat out vec3 tint;
void main() {
    gl_Position = viewProjection * vec4(position, 1.0);
    texCoord = texCoordIn;
    tint = tintIn;
}
)";

// Magenta (transparent) texels leave no pixel and no depth.
const char* const Fragment3d = R"(#version 330 core
in vec2 texCoord;
flat in vec3 tint;
uniform sampler2D image;
out vec4 result;
void main() {
    vec4 texel = texture(image, texCoord);
    if (texel.a < 0.5) {
        discard;
    }
    result = vec4(texel.rgb * tint, 1.0);
}
)";

// The same for textures without transparent texels.
const char* const Fragment3dOpaque = R"(#version 330 core
in vec2 texCoord;
flat in vec3 tint;
uniform sampler2D image;
out vec4 result;
void main() {
    result = vec4(texture(image, texCoord).rgb * tint, 1.0);
}
)";

GLuint compileShader(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == 0) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        std::fprintf(stderr, "tarvel: shader: %s\n", log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint linkProgram(const char* vertex, const char* fragment) {
    const GLuint vs = compileShader(GL_VERTEX_SHADER, vertex);
    const GLuint fs = compileShader(GL_FRAGMENT_SHADER, fragment);
    if (vs == 0 || fs == 0) {
        glDeleteShader(vs);
        glDeleteShader(fs);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == 0) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        std::fprintf(stderr, "tarvel: shader program: %s\n", log);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// The fixed camera and projection, as one matrix (column-major). The scene's coordinates are
// left-handed (x right, y up, z away from the viewer); the camera stands at (0, 4, -1) looking
// along +z. The field of view of 1.9 radians spans the picture's height and its width alike:
// the projection takes no aspect ratio, so a 4:3 mode shows the track a third wider than
// tall, which is how the game has always looked. Depth runs from the near plane 1 to the far
// plane 100. The y axis is turned over because every surface keeps its
// top row first.
std::array<float, 16> cameraMatrix() {
    constexpr double Near = 1;
    constexpr double Far = 100;
    constexpr double FieldOfView = 1.9;
    const double k = std::cos(FieldOfView / 2) / std::sin(FieldOfView / 2);
    const double a = (Far + Near) / (Far - Near);
    const double b = -2 * Far * Near / (Far - Near);
    // View: x' = x, y' = y - 4, z' = z + 1 (view z is the distance ahead of the camera).
    // Clip: (k x', -k y', a z' + b, z').
    std::array<float, 16> m{};
    auto at = [&m](int row, int col) -> float& {
        return m[static_cast<std::size_t>(col * 4 + row)];
    };
    at(0, 0) = static_cast<float>(k);
    at(1, 1) = static_cast<float>(-k);
    at(1, 3) = static_cast<float>(4 * k);
    at(2, 2) = static_cast<float>(a);
    at(2, 3) = static_cast<float>(a + b);
    at(3, 2) = 1;
    at(3, 3) = 1;
    return m;
}

} // namespace

bool GlDisplay::buildPrograms() {
    static_assert(std::size(Fragment2d) == QuadKinds);
    for (std::size_t kind = 0; kind < QuadKinds; ++kind) {
        Program2d& p = programs2d_[kind];
        p.id = linkProgram(Vertex2d, Fragment2d[kind]);
        if (p.id == 0) {
            return false;
        }
        p.target = glGetUniformLocation(p.id, "target");
        p.flip = glGetUniformLocation(p.id, "flipY");
        p.colour = glGetUniformLocation(p.id, "colour");
        glUseProgram(p.id);
        glUniform1i(glGetUniformLocation(p.id, "image"), 0);
    }
    program3d_ = linkProgram(Vertex3d, Fragment3d);
    program3dOpaque_ = linkProgram(Vertex3d, Fragment3dOpaque);
    if (program3d_ == 0 || program3dOpaque_ == 0) {
        return false;
    }
    u3dViewProjection_ = glGetUniformLocation(program3d_, "viewProjection");
    u3dOpaqueViewProjection_ = glGetUniformLocation(program3dOpaque_, "viewProjection");
    for (const GLuint program : {program3d_, program3dOpaque_}) {
        glUseProgram(program);
        glUniform1i(glGetUniformLocation(program, "image"), 0);
    }

    glGenSamplers(1, &nearest_);
    glGenSamplers(1, &linear_);
    for (const GLuint sampler : {nearest_, linear_}) {
        const GLint filter = sampler == nearest_ ? GL_NEAREST : GL_LINEAR;
        glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, filter);
        glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, filter);
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    glBindSampler(0, nearest_);

    // 2D: position and texture coordinate per vertex, streamed per call.
    glGenVertexArrays(1, &vao2d_);
    glGenBuffers(1, &vbo2d_);
    glBindVertexArray(vao2d_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo2d_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float),
                          reinterpret_cast<const void*>(2 * sizeof(float)));

    // 3D: the placed vertices, streamed per flush.
    glGenVertexArrays(1, &vao3d_);
    glGenBuffers(1, &sceneBuffer_);
    glBindVertexArray(vao3d_);
    glBindBuffer(GL_ARRAY_BUFFER, sceneBuffer_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(PlacedVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(PlacedVertex),
                          reinterpret_cast<const void*>(offsetof(PlacedVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, sizeof(PlacedVertex),
                          reinterpret_cast<const void*>(offsetof(PlacedVertex, r)));
    glBindVertexArray(0);

    // What a draw without a texture samples.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    return glGetError() == GL_NO_ERROR;
}

void GlDisplay::init3d() {
    if (context_ == nullptr) {
        return;
    }
    // Built once per context (SelectMode makes a new one).
    const bool built = program3d_ != 0;
    if (forced(DisplayFailure::Device) || (!built && !buildPrograms())) {
        fail(DisplayFailure::Device);
    }
    viewProjection_ = cameraMatrix();
    texture_ = -1;
    tint_ = Color{1, 1, 1, 1};
    world_ = WorldTransform{};
}

void GlDisplay::clearDepth() {
    // Only the scene reads depth: the clear waits for its next draws, so that the copies
    // between (the background) do not make a software rasteriser go over the frame twice.
    flushScene();
    depthClearPending_ = true;
}

void GlDisplay::beginScene() {}

void GlDisplay::endScene() {
    flushScene();
}

void GlDisplay::setTexture(int index) {
    texture_ = index >= 0 && index <= 4 ? index : -1;
}

void GlDisplay::setMaterial(const Material& material) {
    tint_ = tint(material);
}

void GlDisplay::setWorld(const WorldTransform& world) {
    world_ = world;
}

void GlDisplay::draw(Mesh mesh) {
    const std::size_t slot =
        static_cast<std::size_t>(texture_ + 1) * MeshCount + static_cast<std::size_t>(mesh);
    queued_[slot].push_back(QueuedDraw{world_.angleZ, world_.translation.x, world_.translation.y,
                                       world_.translation.z, tint_.r, tint_.g, tint_.b});
    anyQueued_ = true;
}

void GlDisplay::textureWritten(SurfaceId id) {
    const int index = static_cast<int>(id) - static_cast<int>(SurfaceId::Texture0);
    if (index >= 0 && index <= 4) {
        opaqueTexture_[static_cast<std::size_t>(index)] = false;
    }
}

void GlDisplay::checkOpaque(int index) {
    Surface& t = surface(textureSurface(index));
    bool opaque = false;
    if (framebufferOf(t) != 0) {
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(t.w) * t.h * 4);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, t.framebuffer);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, t.w, t.h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        opaque = true;
        for (std::size_t i = 3; i < pixels.size(); i += 4) {
            if (pixels[i] < 128) {
                opaque = false;
                break;
            }
        }
    }
    opaqueTexture_[static_cast<std::size_t>(index)] = opaque;
}

void GlDisplay::flushScene() {
    if (!anyQueued_) {
        return;
    }
    if (depthClearPending_ && context_ != nullptr) {
        bindTarget(surface(SurfaceId::Backbuffer));
        glDepthMask(GL_TRUE);
        glClearDepth(1);
        glClear(GL_DEPTH_BUFFER_BIT);
        depthClearPending_ = false;
    }
    anyQueued_ = false;
    if (context_ == nullptr || program3d_ == 0) {
        for (auto& queue : queued_) {
            queue.clear();
        }
        return;
    }
    // Each slot's draws become one run of placed vertices: the mesh turned about the lane's
    // axis, then moved.
    placed_.clear();
    std::array<GLint, TextureSlots * MeshCount> firsts{};
    for (std::size_t slot = 0; slot < queued_.size(); ++slot) {
        firsts[slot] = static_cast<GLint>(placed_.size());
        const MeshRange range = MeshRanges[slot % MeshCount];
        float angle = 0;
        float c = 1;
        float s = 0;
        for (const QueuedDraw& queued : queued_[slot]) {
            if (queued.angle != angle) {
                angle = queued.angle;
                c = std::cos(angle);
                s = std::sin(angle);
            }
            for (GLint i = range.first; i < range.first + range.count; ++i) {
                const SceneVertex& m = MeshVertices[static_cast<std::size_t>(i)];
                placed_.push_back(PlacedVertex{m.x * c - m.y * s + queued.x,
                                               m.x * s + m.y * c + queued.y, m.z + queued.z, m.u,
                                               m.v, queued.r, queued.g, queued.b});
            }
        }
    }
    Surface& back = surface(SurfaceId::Backbuffer);
    bindTarget(back);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    // Triangles seen from behind are left out. The scene's front faces turn clockwise on the
    // screen; the y flip of the camera makes them counter-clockwise for GL.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glBindVertexArray(vao3d_);
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, nearest_);
    glBindBuffer(GL_ARRAY_BUFFER, sceneBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(placed_.size() * sizeof(PlacedVertex)),
                 placed_.data(), GL_STREAM_DRAW);

    auto opaque = [this](std::size_t slot) {
        const int textureIndex = static_cast<int>(slot / MeshCount) - 1;
        return textureIndex >= 0 && opaqueTexture_[static_cast<std::size_t>(textureIndex)];
    };
    auto drawSlot = [&](std::size_t slot) {
        const auto& queue = queued_[slot];
        if (queue.empty()) {
            return;
        }
        const int textureIndex = static_cast<int>(slot / MeshCount) - 1;
        const MeshRange range = MeshRanges[slot % MeshCount];
        const GLuint texture =
            textureIndex < 0
                ? whiteTexture_
                : surfaces_[static_cast<std::size_t>(textureSurface(textureIndex))].texture;
        glBindTexture(GL_TEXTURE_2D, texture != 0 ? texture : whiteTexture_);
        glDrawArrays(GL_TRIANGLES, firsts[slot], static_cast<GLsizei>(queue.size()) * range.count);
    };

    // The order only changes how much work the depth test saves, not the picture: opaque
    // faces first, tops (which hide the boxes' front faces) before the boxes, nearest rows
    // first as queued; then whatever has transparent texels.
    glUseProgram(program3dOpaque_);
    glUniformMatrix4fv(u3dOpaqueViewProjection_, 1, GL_FALSE, viewProjection_.data());
    for (const Mesh mesh : {Mesh::TopFace, Mesh::Billboard, Mesh::SideFaces}) {
        for (std::size_t t = 0; t < TextureSlots; ++t) {
            const std::size_t slot = t * MeshCount + static_cast<std::size_t>(mesh);
            if (opaque(slot)) {
                drawSlot(slot);
            }
        }
    }
    glUseProgram(program3d_);
    glUniformMatrix4fv(u3dViewProjection_, 1, GL_FALSE, viewProjection_.data());
    for (std::size_t slot = 0; slot < queued_.size(); ++slot) {
        if (!opaque(slot)) {
            drawSlot(slot);
        }
    }
    for (auto& queue : queued_) {
        queue.clear();
    }
    glBindVertexArray(0);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
}

} // namespace tarvel
