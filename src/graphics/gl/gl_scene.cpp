#include "graphics/gl/gl_scene.h"

#include "graphics/gl/gl_programs.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace tarvel {

namespace {

// The vertices come placed in the scene, each with its face's tint and opacity.
const char* const kVertex3d = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec2 texCoordIn;
layout(location = 2) in vec4 tintIn;
uniform mat4 viewProjection;
out vec2 texCoord;
flat out vec4 tint;
void main() {
    gl_Position = viewProjection * vec4(position, 1.0);
    texCoord = texCoordIn;
    tint = tintIn;
}
)";

// Magenta (transparent) texels leave no pixel and no depth; the others cover what lies behind
// by the face's opacity (a ghost's figure is see-through).
const char* const kFragment3d = R"(#version 330 core
in vec2 texCoord;
flat in vec4 tint;
uniform sampler2D image;
out vec4 result;
void main() {
    vec4 texel = texture(image, texCoord);
    if (texel.a < 0.5) {
        discard;
    }
    result = vec4(texel.rgb * tint.rgb, tint.a);
}
)";

// The same for textures without transparent texels.
const char* const kFragment3dOpaque = R"(#version 330 core
in vec2 texCoord;
flat in vec4 tint;
uniform sampler2D image;
out vec4 result;
void main() {
    result = vec4(texture(image, texCoord).rgb * tint.rgb, 1.0);
}
)";

// The fixed camera and projection, as one matrix (column-major). The scene's coordinates are
// left-handed (x right, y up, z away from the viewer); the camera stands at (0, 4, -1)
// (kCameraHeight, kCameraZ) looking along +z. The field of view of 1.9 radians spans the picture's
// height and its width alike: the projection takes no aspect ratio, so a 4:3 mode shows the track a
// third wider than tall, which is how the game has always looked. Depth runs from the near plane 1
// to the far plane 100. The y axis is turned over because every surface keeps its top row first.
std::array<float, 16> cameraMatrix() {
    constexpr double kNear = kNearPlane;
    constexpr double kFar = 100;
    constexpr double kFieldOfView = 1.9;
    const double k = std::cos(kFieldOfView / 2) / std::sin(kFieldOfView / 2);
    const double a = (kFar + kNear) / (kFar - kNear);
    const double b = -2 * kFar * kNear / (kFar - kNear);
    // View: x' = x, y' = y - kCameraHeight, z' = z - kCameraZ (view z is the distance ahead
    // of the camera). Clip: (k x', -k y', a z' + b, z').
    std::array<float, 16> m{};
    auto at = [&m](int row, int col) -> float& {
        return m[static_cast<std::size_t>(col * 4 + row)];
    };
    at(0, 0) = static_cast<float>(k);
    at(1, 1) = static_cast<float>(-k);
    at(1, 3) = static_cast<float>(kCameraHeight * k);
    at(2, 2) = static_cast<float>(a);
    at(2, 3) = static_cast<float>(a * -kCameraZ + b);
    at(3, 2) = 1;
    at(3, 3) = static_cast<float>(-kCameraZ);
    return m;
}

} // namespace

bool SceneRenderer::build() {
    program_ = linkProgram(kVertex3d, kFragment3d);
    opaqueProgram_ = linkProgram(kVertex3d, kFragment3dOpaque);
    if (!program_ || !opaqueProgram_) {
        program_.reset();
        return false;
    }
    viewProjection_ = glGetUniformLocation(program_.get(), "viewProjection");
    opaqueViewProjection_ = glGetUniformLocation(opaqueProgram_.get(), "viewProjection");
    for (const GLuint program : {program_.get(), opaqueProgram_.get()}) {
        glUseProgram(program);
        glUniform1i(glGetUniformLocation(program, "image"), 0);
    }
    camera_ = cameraMatrix();

    // The placed vertices, streamed per flush.
    vao_ = newVertexArray();
    buffer_ = newBuffer();
    glBindVertexArray(vao_.get());
    glBindBuffer(GL_ARRAY_BUFFER, buffer_.get());
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(PlacedVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(PlacedVertex),
                          reinterpret_cast<const void*>(offsetof(PlacedVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(PlacedVertex),
                          reinterpret_cast<const void*>(offsetof(PlacedVertex, r)));
    glBindVertexArray(0);
    return glGetError() == GL_NO_ERROR;
}

void SceneRenderer::textureWritten(SurfaceId id) {
    const int index = static_cast<int>(id) - static_cast<int>(SurfaceId::Texture0);
    if (index >= 0 && index <= 4) {
        opaqueTexture_[static_cast<std::size_t>(index)] = false;
    }
}

void SceneRenderer::checkOpaque(int index) {
    const std::vector<std::uint8_t> pixels = surfaces_.readSurface(textureSurface(index));
    bool opaque = !pixels.empty();
    for (std::size_t i = 3; i < pixels.size(); i += 4) {
        if (pixels[i] < 128) {
            opaque = false;
            break;
        }
    }
    opaqueTexture_[static_cast<std::size_t>(index)] = opaque;
}

void SceneRenderer::flush(SceneQueue& queue) {
    if (queue.depthClearPending()) {
        bindTarget(targetOf(surfaces_[SurfaceId::Backbuffer]));
        glDepthMask(GL_TRUE);
        glClearDepth(1);
        glClear(GL_DEPTH_BUFFER_BIT);
        queue.depthCleared();
    }
    if (!built()) {
        queue.clear();
        return;
    }
    std::array<int, SceneQueue::kSlots + 1> bounds{};
    queue.place(placed_, bounds);
    bindTarget(targetOf(surfaces_[SurfaceId::Backbuffer]));
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    // Triangles seen from behind are left out. The scene's front faces turn clockwise on the
    // screen; the y flip of the camera makes them counter-clockwise for GL.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glBindVertexArray(vao_.get());
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, quads_.nearestSampler());
    glBindBuffer(GL_ARRAY_BUFFER, buffer_.get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(placed_.size() * sizeof(PlacedVertex)),
                 placed_.data(), GL_STREAM_DRAW);
    std::array<bool, SceneQueue::kSlots> seeThrough{};
    for (std::size_t slot = 0; slot < SceneQueue::kSlots; ++slot) {
        const std::vector<QueuedDraw>& draws = queue.slot(slot);
        seeThrough[slot] = std::any_of(draws.begin(), draws.end(),
                                       [](const QueuedDraw& draw) { return draw.a < 1; });
    }
    drawSlots(bounds, seeThrough);
    queue.clear();
    glBindVertexArray(0);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
}

void SceneRenderer::drawSlots(const std::array<int, SceneQueue::kSlots + 1>& bounds,
                              const std::array<bool, SceneQueue::kSlots>& seeThrough) {
    // Opaque texels and no see-through face: drawn without blending.
    const auto opaque = [&](std::size_t slot) {
        const int texture = SceneQueue::textureOf(slot);
        return texture >= 0 && opaqueTexture_[static_cast<std::size_t>(texture)] &&
               !seeThrough[slot];
    };
    const auto drawSlot = [&](std::size_t slot) {
        const int count = bounds[slot + 1] - bounds[slot];
        if (count == 0) {
            return;
        }
        const int texture = SceneQueue::textureOf(slot);
        const GLuint name =
            texture < 0 ? quads_.whiteTexture() : surfaces_[textureSurface(texture)].texture.get();
        glBindTexture(GL_TEXTURE_2D, name != 0 ? name : quads_.whiteTexture());
        glDrawArrays(GL_TRIANGLES, bounds[slot], count);
    };

    // The order only changes how much work the depth test saves, not the picture: opaque
    // faces first, tops (which hide the boxes' front faces) before the boxes, nearest rows
    // first as queued; then whatever has transparent texels.
    glUseProgram(opaqueProgram_.get());
    glUniformMatrix4fv(opaqueViewProjection_, 1, GL_FALSE, camera_.data());
    for (const Mesh mesh : {Mesh::TopFace, Mesh::Billboard, Mesh::SideFaces}) {
        for (int texture = -1; texture < static_cast<int>(SceneQueue::kTextureSlots) - 1;
             ++texture) {
            const std::size_t slot = SceneQueue::slotOf(texture, mesh);
            if (opaque(slot)) {
                drawSlot(slot);
            }
        }
    }
    // Blended by their opacity, the back buffer's alpha left as it is; an opacity of 1 gives
    // the face's colour exactly. The see-through faces come last, so that what lies behind
    // them (the runner's shadow behind a ghost) is drawn before their depth hides it.
    glUseProgram(program_.get());
    glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, camera_.data());
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    for (const bool lastPass : {false, true}) {
        for (std::size_t slot = 0; slot < SceneQueue::kSlots; ++slot) {
            if (!opaque(slot) && seeThrough[slot] == lastPass) {
                drawSlot(slot);
            }
        }
    }
    glDisable(GL_BLEND);
}

} // namespace tarvel
