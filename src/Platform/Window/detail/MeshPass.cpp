#include "Platform/Window/detail/MeshPass.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Transform.h"
#include "Platform/Render/Outline.h"
#include "Platform/Render/Renderer.h"
#include "Platform/Render/TerrainSettings.h"
#include "Platform/Window/detail/SceneContents.h"
#include "Platform/Window/detail/ShadowPass.h"

namespace Platform::detail {
namespace {

// Length of the longest of the matrix's three axis columns, comparing squares so that one root is
// enough. Scales of 1, 3 and 2 give 3. With axes at right angles, a bounding radius multiplied by
// this still encloses the mesh however unevenly it is stretched.
float MaxScale(const Matrix4& m) {
    return std::sqrt(std::max({glm::dot(Vector3(m[0]), Vector3(m[0])), glm::dot(Vector3(m[1]), Vector3(m[1])),
                               glm::dot(Vector3(m[2]), Vector3(m[2]))}));
}

} // namespace

bool MeshPass::Build(GLuint instanceBuffer, GLuint shadowMap, std::string& error) {
    instanceBuffer_ = instanceBuffer;
    shadowMap_ = shadowMap;
    // The plainest case now, so a shader the driver refuses fails the start; the others when first met.
    return ProgramFor(Lighting{}, error) != nullptr;
}

const MeshProgram* MeshPass::ProgramFor(const Lighting& lighting, std::string& error) {
    const MeshProgram::Case shading = MeshProgram::Case::Of(lighting);
    std::unique_ptr<MeshProgram>& program = programs_[static_cast<std::size_t>(shading.Index())];
    if (!program && !failed_[static_cast<std::size_t>(shading.Index())]) {
        auto made = std::make_unique<MeshProgram>();
        if (made->Build(shading, error)) program = std::move(made);
        else failed_[static_cast<std::size_t>(shading.Index())] = true;
    }
    return program.get();
}

void MeshPass::Gather(const SceneContents& contents, const CameraView& view, GpuResources& resources,
                      TerrainMeshes& terrains) {
    opaque_.clear();
    transparent_.clear();
    outlined_.clear();
    for (const TerrainItem& terrain : contents.terrains) {
        if (!view.DrawsLayer(terrain.object->layer())) continue;
        const GpuMesh* mesh = terrains.MeshOf(terrain, resources);
        if (!mesh) continue;
        // A terrain lies along the world's axes from its object's position (its rotation is not used).
        const Matrix4 model = glm::translate(Matrix4(1.0f), terrain.object->transform().position());
        const Vector3 centre = Vector3(model * Vector4(mesh->centre, 1));
        if (!view.SeesSphere(centre, mesh->radius)) continue;
        const GLuint texture = terrain.settings ? resources.TextureNamed(terrain.settings->texture) : resources.white();
        opaque_.push_back({mesh, texture, 0, {model, Color{}}, false});
    }
    for (const MeshItem& item : contents.meshes) {
        if (!view.DrawsLayer(item.layer)) continue;
        const GpuMesh* mesh = resources.MeshNamed(item.mesh);
        if (!mesh) continue;
        const Matrix4& model = item.transform->localToWorldMatrix();
        const Vector3 centre = Vector3(model * Vector4(mesh->centre, 1));
        const float radius = mesh->radius * MaxScale(model);
        if (!view.SeesSphere(centre, radius)) continue;
        const float distance = glm::length(centre - view.position);
        // Too small to see; or, placed under a terrain, beyond its distances for small detail
        // (grass, under a metre) and for trees.
        if (distance > radius && radius * view.pixelsPerUnitAtOne < smallestPixels * distance * 0.5f) continue;
        if (const TerrainSettings* terrain = item.terrain) {
            if (!terrain->drawTreesAndFoliage) continue;
            if (distance > (radius < detailRadius ? terrain->detailObjectDistance : terrain->treeDistance)) continue;
        }
        const Material& material = item.renderer->material;
        const Outline* outline = item.outline;
        const bool outlined = outline && outline->OutlineWidth > 0 && outline->OutlineColor.a > 0;
        Item drawn{mesh, resources.TextureNamed(material.texture), distance,
                   {model, material.color, item.renderer->receiveShadows ? 1.0f : 0.0f}, false};
        if (material.transparent || material.color.a < 0.999f) {
            transparent_.push_back(drawn);
            continue;
        }
        drawn.outlined = outlined;
        opaque_.push_back(drawn);
        if (outlined)
            outlined_.push_back({mesh, model, outline, radius * view.pixelsPerUnitAtOne / std::max(distance, 1e-3f)});
    }
    // The outlined last, so they are drawn together with the stencil marking them.
    std::sort(opaque_.begin(), opaque_.end(), [](const Item& a, const Item& b) {
        if (a.outlined != b.outlined) return b.outlined;
        return a.mesh != b.mesh ? a.mesh < b.mesh : a.texture < b.texture;
    });
    std::sort(transparent_.begin(), transparent_.end(), [](const Item& a, const Item& b) { return a.distance > b.distance; });
}

// Writes the opaque instances first and the transparent ones straight after, in list order.
// DrawRange depends on this: transparent item j sits at opaque_.size() + j in the buffer.
void MeshPass::Upload() {
    instances_.clear();
    for (const Item& item : opaque_) instances_.push_back(item.instance);
    for (const Item& item : transparent_) instances_.push_back(item.instance);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const std::size_t bytes = instances_.size() * sizeof(MeshInstance);
    // Capacity counts instances, not bytes, and never shrinks. A first use with 100 instances
    // reserves 256; a later one with 300 reserves 600, so a slowly growing scene does not enlarge
    // the storage every time.
    if (instances_.size() > instanceCapacity_) instanceCapacity_ = std::max<std::size_t>(instances_.size() * 2, 256);
    // Orphans the last use's storage, so the card need not finish with it first.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_ * sizeof(MeshInstance)), nullptr,
                 GL_STREAM_DRAW);
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances_.data());
}

bool MeshPass::SetUniforms(const CameraView& view, const Lighting& lighting) {
    std::string error;
    const MeshProgram* program = ProgramFor(lighting, error);
    if (!error.empty()) Log::Write(error);
    if (!program) return false;
    program->Use(view, lighting, shadowMap_);
    return true;
}

void MeshPass::DrawRange(std::size_t first, std::size_t last, DrawCounters& counters) {
    const std::vector<Item>& items = first < opaque_.size() ? opaque_ : transparent_;
    const std::size_t base = first < opaque_.size() ? 0 : opaque_.size();
    GLuint boundTexture = 0;
    for (std::size_t start = first; start < last;) {
        const Item& head = items[start - base];
        std::size_t end = start + 1;
        while (end < last && items[end - base].mesh == head.mesh && items[end - base].texture == head.texture &&
               items[end - base].outlined == head.outlined)
            ++end;
        if (head.texture != boundTexture) {
            glBindTexture(GL_TEXTURE_2D, head.texture);
            boundTexture = head.texture;
        }
        GpuResources::DrawInstances(*head.mesh, instanceBuffer_, start, end - start, counters);
        start = end;
    }
}

void MeshPass::DrawOpaque(const SceneContents& contents, const CameraView& view, const Lighting& lighting,
                          GpuResources& resources, TerrainMeshes& terrains, DrawCounters& counters) {
    Gather(contents, view, resources, terrains);
    if (opaque_.empty() && transparent_.empty()) return;
    Upload();
    if (opaque_.empty()) return;
    if (!SetUniforms(view, lighting)) return;
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    const std::size_t firstOutlined = opaque_.size() - outlined_.size();
    DrawRange(0, firstOutlined, counters);
    if (firstOutlined < opaque_.size()) {
        // Where an outlined mesh shows, the outline pass draws no edge.
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(GL_ALWAYS, 1, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
        DrawRange(firstOutlined, opaque_.size(), counters);
        glDisable(GL_STENCIL_TEST);
    }
    glBindVertexArray(0);
}

void MeshPass::DrawTransparent(const CameraView& view, const Lighting& lighting, DrawCounters& counters) {
    if (transparent_.empty() || !SetUniforms(view, lighting)) return;
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    // Far to near: neighbours in the order only share a draw when they share everything.
    DrawRange(opaque_.size(), opaque_.size() + transparent_.size(), counters);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

} // namespace Platform::detail
