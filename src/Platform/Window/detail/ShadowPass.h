#pragma once
#include <epoxy/gl.h>

#include <string>
#include <vector>

#include "Platform/Window/detail/GlProgram.h"
#include "Platform/Window/detail/GpuResources.h"
#include "Platform/Window/detail/RenderTypes.h"

namespace Platform::detail {

class SceneContents;

/// The sun's shadow map for one camera: a depth picture seen from the first directional light,
/// fitted around what the camera sees up to its shadow distance, drawn from every mesh that casts
/// (grouped by mesh into instanced draws). The mesh pass then reads it with a few filtered taps.
class ShadowPass {
public:
    ShadowPass() = default;
    ~ShadowPass();
    ShadowPass(const ShadowPass&) = delete;
    ShadowPass& operator=(const ShadowPass&) = delete;

    /// instanceBuffer is the stream the meshes' vertex arrays read their instances from.
    bool Build(GLuint instanceBuffer, std::string& error);
    /// Draws the map for the camera when the scene has shadows on and a sun, and fills in the
    /// lighting's shadow fields (lighting.shadows false when there is nothing to draw). Leaves
    /// the window's framebuffer bound; the caller sets its viewport again.
    /// A camera that clears only depth draws over another one's picture (the weapon in the hand)
    /// and gets none.
    void Draw(const SceneContents& contents, const CameraView& view, bool overlay, Lighting& lighting,
              GpuResources& resources, DrawCounters& counters);
    GLuint map() const { return depthTexture_; }
    /// Off: no camera draws shadows, whatever the scene's settings say (a renderer too slow for them).
    void SetAllowed(bool allowed) { allowed_ = allowed; }
    bool allowed() const { return allowed_; }

    /// Texels a side of the map.
    static constexpr int mapSize = 2048;
    /// Metres from the camera that shadows reach at a 60 degree view; a narrower (zoomed) view
    /// reaches further, as it shows far things larger.
    static constexpr float baseDistance = 90;
    static constexpr float longestDistance = 600;

    /// How far shadows reach for a view (at most its far plane).
    static float DistanceFor(const CameraView& view);

private:
    struct Caster {
        const GpuMesh* mesh;
        Vector3 centre;
        float radius;
        const Matrix4* model;
    };
    /// The light's axes: x and y across the map, z the way the light travels.
    struct Frame {
        Vector3 x, y, z;
        Vector3 To(const Vector3& p) const { return {glm::dot(p, x), glm::dot(p, y), glm::dot(p, z)}; }
    };
    void GatherCasters(const SceneContents& contents, const CameraView& view, GpuResources& resources);
    bool Fit(const CameraView& view, const Frame& frame, float distance, Lighting& lighting);
    void Render(DrawCounters& counters);

    GlProgram program_;
    bool allowed_ = true;
    GLuint instanceBuffer_ = 0, depthTexture_ = 0, framebuffer_ = 0;
    std::size_t instanceCapacity_ = 0;
    GLint lightViewProjection_ = -1;
    std::vector<Caster> candidates_, casters_;
    std::vector<MeshInstance> instances_;
    /// World to the map's clip space, for drawing it.
    Matrix4 mapViewProjection_{1.0f};
};

} // namespace Platform::detail
