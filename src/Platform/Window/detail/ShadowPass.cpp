#include "Platform/Window/detail/ShadowPass.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "Platform/Core/Transform.h"
#include "Platform/Render/RenderSettings.h"
#include "Platform/Render/Renderer.h"
#include "Platform/Render/TerrainSettings.h"
#include "Platform/Window/detail/MeshPass.h"
#include "Platform/Window/detail/SceneContents.h"

namespace Platform::detail {
namespace {

constexpr const char* vertexSource = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 4) in mat4 iModel;
uniform mat4 uLightViewProjection;
void main() { gl_Position = uLightViewProjection * (iModel * vec4(aPosition, 1.0)); }
)";

// Depth only: nothing to write but the depth the card works out itself.
constexpr const char* fragmentSource = R"(
void main() {}
)";

float MaxScale(const Matrix4& m) {
    return std::sqrt(std::max({glm::dot(Vector3(m[0]), Vector3(m[0])), glm::dot(Vector3(m[1]), Vector3(m[1])),
                               glm::dot(Vector3(m[2]), Vector3(m[2]))}));
}

/// Rounds an extent up to a sixteenth of its power of two: the map keeps its scale while the view
/// turns a little, so its texels stay put and shadow edges do not crawl.
float Quantised(float extent) {
    const float step = std::exp2(std::floor(std::log2(std::max(extent, 1e-3f)))) / 16;
    return std::ceil(extent / step) * step;
}

} // namespace

ShadowPass::~ShadowPass() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (depthTexture_) glDeleteTextures(1, &depthTexture_);
}

bool ShadowPass::Build(GLuint instanceBuffer, std::string& error) {
    instanceBuffer_ = instanceBuffer;
    if (!program_.Build("shadow", vertexSource, fragmentSource, error)) return false;
    lightViewProjection_ = program_.Uniform("uLightViewProjection");
    glGenTextures(1, &depthTexture_);
    glBindTexture(GL_TEXTURE_2D, depthTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, mapSize, mapSize, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    // Compared as it is read, and filtered: each tap is already a 2 x 2 blend of lit and shaded.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    // Beyond the map's edges everything is in the sun.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
    const float farthest[4] = {1, 1, 1, 1};
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, farthest);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depthTexture_, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        error = "RENDER: the shadow map's framebuffer is incomplete (" + std::to_string(status) + ")";
        return false;
    }
    return true;
}

float ShadowPass::DistanceFor(const CameraView& view) {
    // tan(30 degrees): the half height of a 60 degree view.
    const float zoom = std::clamp(0.57735f / std::max(view.tanHalfHeight, 1e-4f), 1.0f, longestDistance / baseDistance);
    return std::min(view.farClip, baseDistance * zoom);
}

void ShadowPass::GatherCasters(const SceneContents& contents, const CameraView& view, GpuResources& resources) {
    candidates_.clear();
    for (const MeshItem& item : contents.meshes) {
        const Renderer& renderer = *item.renderer;
        // The ground is left out: it would cost as much as everything else, and a hill's shade on
        // the next is seldom seen with the sun high.
        if (!renderer.castShadows || item.ground || !view.DrawsLayer(item.layer)) continue;
        if (renderer.material.transparent || renderer.material.color.a < 0.999f) continue;
        const TerrainSettings* terrain = item.terrain;
        if (terrain && !terrain->drawTreesAndFoliage) continue;
        const GpuMesh* mesh = resources.MeshNamed(item.mesh);
        if (!mesh) continue;
        const Matrix4& model = item.transform->localToWorldMatrix();
        const Vector3 centre = Vector3(model * Vector4(mesh->centre, 1));
        const float radius = mesh->radius * MaxScale(model);
        // A terrain's grass and small detail cast nothing (too many, too small); its trees cast
        // while they are drawn.
        if (terrain && (radius < MeshPass::detailRadius ||
                        glm::length(centre - view.position) > terrain->treeDistance + radius))
            continue;
        candidates_.push_back({mesh, centre, radius, &model});
    }
}

bool ShadowPass::Fit(const CameraView& view, const Frame& frame, float distance, Lighting& lighting) {
    // What the camera sees up to the shadow distance: a pyramid from the eye.
    const Vector3 far = view.position + view.forward * distance;
    const Vector3 across = view.right * (distance * view.tanHalfWidth), up = view.up * (distance * view.tanHalfHeight);
    Vector3 low = frame.To(view.position), high = low;
    for (const Vector3& corner : {far + across + up, far + across - up, far - across + up, far - across - up}) {
        const Vector3 p = frame.To(corner);
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    // Whole texels of a size that changes in steps, on a grid fixed in the world.
    for (int axis = 0; axis < 2; ++axis) {
        const float rough = (high[axis] - low[axis]) * (1 + 4.0f / mapSize);
        const float extent = Quantised(rough);
        const float texel = extent / mapSize;
        const float middle = (low[axis] + high[axis]) * 0.5f;
        low[axis] = std::floor((middle - extent * 0.5f) / texel) * texel;
        high[axis] = low[axis] + extent;
    }
    const float texel = std::max(high.x - low.x, high.y - low.y) / mapSize;
    // Casters across the map, from the sun's side up to the far side of what is seen; the map's
    // depth starts at the farthest one towards the sun.
    casters_.clear();
    for (const Caster& caster : candidates_) {
        if (caster.radius < texel) continue;
        const Vector3 p = frame.To(caster.centre);
        if (p.x + caster.radius < low.x || p.x - caster.radius > high.x || p.y + caster.radius < low.y ||
            p.y - caster.radius > high.y || p.z - caster.radius > high.z)
            continue;
        low.z = std::min(low.z, p.z - caster.radius);
        casters_.push_back(caster);
    }
    if (casters_.empty()) return false;
    low.z -= 1;
    high.z += 1;
    const Matrix4 toLight = glm::transpose(
        Matrix4(Vector4(frame.x, 0), Vector4(frame.y, 0), Vector4(frame.z, 0), Vector4(0, 0, 0, 1)));
    const Matrix4 toMap = glm::scale(Matrix4(1.0f), 1.0f / (high - low)) * glm::translate(Matrix4(1.0f), -low) * toLight;
    lighting.shadowMatrix = toMap;
    mapViewProjection_ = glm::translate(Matrix4(1.0f), Vector3(-1)) * glm::scale(Matrix4(1.0f), Vector3(2)) * toMap;
    lighting.shadowTexel = texel;
    lighting.shadowDistance = distance;
    return true;
}

void ShadowPass::Render(DrawCounters& counters) {
    std::sort(casters_.begin(), casters_.end(), [](const Caster& a, const Caster& b) { return a.mesh < b.mesh; });
    instances_.clear();
    for (const Caster& caster : casters_) instances_.push_back({*caster.model, Color{}});
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    if (instances_.size() > instanceCapacity_) instanceCapacity_ = std::max<std::size_t>(instances_.size() * 2, 256);
    // Orphans the last use's storage, as the mesh pass does.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_ * sizeof(MeshInstance)), nullptr,
                 GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(instances_.size() * sizeof(MeshInstance)),
                    instances_.data());

    // Back to the picture being drawn afterwards: the window's, or the world's own when scaled.
    GLint drawingInto = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &drawingInto);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, mapSize, mapSize);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Both faces, pushed back a little by their slope: thin and open meshes cast too, and lit
    // surfaces do not shade themselves.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    program_.Use();
    glUniformMatrix4fv(lightViewProjection_, 1, GL_FALSE, &mapViewProjection_[0][0]);
    for (std::size_t start = 0; start < casters_.size();) {
        const GpuMesh* mesh = casters_[start].mesh;
        std::size_t end = start + 1;
        while (end < casters_.size() && casters_[end].mesh == mesh) ++end;
        GpuResources::DrawInstances(*mesh, instanceBuffer_, start, end - start, counters);
        start = end;
    }
    glBindVertexArray(0);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_CULL_FACE);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(drawingInto));
}

void ShadowPass::Draw(const SceneContents& contents, const CameraView& view, bool overlay, Lighting& lighting,
                      GpuResources& resources, DrawCounters& counters) {
    lighting.shadows = false;
    if (!allowed_ || overlay || !RenderSettings::Current().shadows || !lighting.sunLit) return;
    Frame frame;
    frame.z = -lighting.sunDirection;
    const Vector3 side = glm::cross(Vector3(0, 1, 0), frame.z);
    frame.x = glm::length(side) > 1e-3f ? glm::normalize(side) : Vector3(1, 0, 0);
    frame.y = glm::cross(frame.z, frame.x);
    GatherCasters(contents, view, resources);
    if (candidates_.empty() || !Fit(view, frame, DistanceFor(view), lighting)) return;
    Render(counters);
    lighting.shadows = true;
}

} // namespace Platform::detail
