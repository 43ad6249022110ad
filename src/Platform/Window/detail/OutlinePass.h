#pragma once
#include <epoxy/gl.h>

#include <string>
#include <vector>

#include "Platform/Window/detail/GlProgram.h"
#include "Platform/Window/detail/GpuResources.h"
#include "Platform/Window/detail/RenderTypes.h"

namespace Platform {
class Outline;
}

namespace Platform::detail {

/// A mesh in view under an outline effect, as the mesh pass found it.
struct OutlinedMesh {
    const GpuMesh* mesh;
    Matrix4 model;
    const Outline* outline;
    /// Its bounding radius on screen, in pixels of the picture drawn.
    float screenRadius;
};

/// The edges of outlined objects: a hull of each mesh pushed out along its normals by the outline's
/// width in pixels, drawn only where no outlined mesh showed (the mesh pass marks those pixels in
/// the stencil), tested against the depth of what stands in front and blended once per pixel. One
/// instanced call a mesh, and pixels worked out only round what is outlined: cheap on a software
/// renderer.
class OutlinePass {
public:
    OutlinePass() = default;
    ~OutlinePass();
    OutlinePass(const OutlinePass&) = delete;
    OutlinePass& operator=(const OutlinePass&) = delete;

    bool Build(std::string& error);
    /// The edge of a mesh small on screen narrows to this share of its radius there (never under a
    /// pixel), so a far target keeps its shape instead of turning into a spot of colour.
    static constexpr float widthPerRadius = 0.25f;

    /// Draws after the opaque meshes and the sky, into a viewport of width x height pixels;
    /// pixelScale is the picture's pixels per window pixel (the world may be drawn smaller).
    void Draw(const std::vector<OutlinedMesh>& meshes, const CameraView& view, int width, int height,
              float pixelScale, DrawCounters& counters);

private:
    void Upload(const std::vector<OutlinedMesh>& meshes, float pixelScale);
    /// Draws every hull in groups of the same mesh (the list is sorted by mesh).
    void DrawAll(DrawCounters& counters);

    GlProgram program_;
    GLint viewProjection_ = -1, pixelSize_ = -1;
    GLuint instanceBuffer_ = 0;
    std::size_t instanceCapacity_ = 0;
    std::vector<std::size_t> byMesh_;
    std::vector<const GpuMesh*> order_;
    std::vector<MeshInstance> instances_;
};

} // namespace Platform::detail
