#include "Platform/Window/detail/OutlinePass.h"

#include <algorithm>
#include <numeric>

#include "Platform/Render/Outline.h"

namespace Platform::detail {
namespace {

// The instance's last value (the shadow flag for the mesh shader) carries the width in pixels.
constexpr const char* vertexSource = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 4) in mat4 iModel;
layout(location = 8) in vec4 iColor;
layout(location = 9) in float iWidth;
uniform mat4 uViewProjection;
uniform vec2 uPixelSize;
out vec4 vColor;
void main() {
    vec4 world = iModel * vec4(aPosition, 1.0);
    vec4 clip = uViewProjection * world;
    // The normal's way across the screen, and the point moved that many pixels along it, at its own depth.
    vec4 along = uViewProjection * (world + vec4(normalize(mat3(iModel) * aNormal) * 0.01, 0.0));
    vec2 across = along.xy / along.w - clip.xy / clip.w;
    float length2 = dot(across, across);
    if (length2 > 1e-12) clip.xy += across * inversesqrt(length2) * uPixelSize * iWidth * clip.w;
    gl_Position = clip;
    vColor = iColor;
}
)";

constexpr const char* fragmentSource = R"(
in vec4 vColor;
out vec4 outColor;
void main() { outColor = vColor; }
)";

} // namespace

OutlinePass::~OutlinePass() {
    if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
}

bool OutlinePass::Build(std::string& error) {
    if (!program_.Build("outline", vertexSource, fragmentSource, error)) return false;
    viewProjection_ = program_.Uniform("uViewProjection");
    pixelSize_ = program_.Uniform("uPixelSize");
    glGenBuffers(1, &instanceBuffer_);
    return true;
}

void OutlinePass::Upload(const std::vector<OutlinedMesh>& meshes, float pixelScale) {
    byMesh_.resize(meshes.size());
    std::iota(byMesh_.begin(), byMesh_.end(), std::size_t{0});
    std::sort(byMesh_.begin(), byMesh_.end(),
              [&](std::size_t a, std::size_t b) { return meshes[a].mesh < meshes[b].mesh; });
    order_.clear();
    instances_.clear();
    for (const std::size_t i : byMesh_) {
        const Outline& outline = *meshes[i].outline;
        order_.push_back(meshes[i].mesh);
        const float width = std::min(outline.OutlineWidth * pixelScale,
                                     std::max(1.0f, meshes[i].screenRadius * widthPerRadius));
        instances_.push_back({meshes[i].model, outline.OutlineColor, width});
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    if (instances_.size() > instanceCapacity_) instanceCapacity_ = std::max<std::size_t>(instances_.size() * 2, 64);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_ * sizeof(MeshInstance)), nullptr,
                 GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(instances_.size() * sizeof(MeshInstance)),
                    instances_.data());
}

void OutlinePass::DrawAll(DrawCounters& counters) {
    for (std::size_t start = 0; start < order_.size();) {
        const GpuMesh* mesh = order_[start];
        std::size_t end = start + 1;
        while (end < order_.size() && order_[end] == mesh) ++end;
        GpuResources::DrawInstances(*mesh, instanceBuffer_, start, end - start, counters);
        start = end;
    }
}

void OutlinePass::Draw(const std::vector<OutlinedMesh>& meshes, const CameraView& view, int width, int height,
                       float pixelScale, DrawCounters& counters) {
    if (meshes.empty() || width <= 0 || height <= 0) return;
    Upload(meshes, pixelScale);
    program_.Use();
    glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, &view.viewProjection[0][0]);
    glUniform2f(pixelSize_, 2.0f / static_cast<float>(width), 2.0f / static_cast<float>(height));
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_STENCIL_TEST);
    // The hulls round the outlined meshes, outside the pixels they showed in (marked by the mesh
    // pass), where nothing nearer hides them, each pixel blended once.
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glStencilFunc(GL_EQUAL, 0, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
    DrawAll(counters);
    glDisable(GL_BLEND);
    glDisable(GL_STENCIL_TEST);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glBindVertexArray(0);
}

} // namespace Platform::detail
