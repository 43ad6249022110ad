#pragma once
#include <epoxy/gl.h>

#include <string>
#include <vector>

#include "Platform/Window/detail/GlProgram.h"
#include "Platform/Window/detail/GpuResources.h"
#include "Platform/Window/detail/RenderTypes.h"
#include "Platform/Window/detail/TerrainMeshes.h"

namespace Platform::detail {

class SceneContents;

/// Draws the meshes (mesh renderers and terrains) of one camera: culled against the view, by their
/// size on screen, and under a terrain by its detail and tree distances; the opaque ones grouped by mesh and picture into instanced draws, then the
/// transparent ones from far to near.
class MeshPass {
public:
    /// instanceBuffer is the stream every mesh's vertex array reads its instances from; shadowMap
    /// the sun's depth picture (ShadowPass) read while the lighting says there are shadows.
    bool Build(GLuint instanceBuffer, GLuint shadowMap, std::string& error);
    /// Gathers the camera's meshes and draws the opaque ones.
    void DrawOpaque(const SceneContents& contents, const CameraView& view, const Lighting& lighting,
                    GpuResources& resources, TerrainMeshes& terrains, DrawCounters& counters);
    /// Draws the transparent ones gathered by DrawOpaque, far to near (after the sky).
    void DrawTransparent(const CameraView& view, const Lighting& lighting, DrawCounters& counters);

    /// Below this many pixels across on screen a mesh is not drawn.
    static constexpr float smallestPixels = 1.5f;
    /// Meshes under a terrain smaller than this (bounding radius, metres) are its detail objects.
    static constexpr float detailRadius = 1.0f;

private:
    struct Item {
        const GpuMesh* mesh;
        GLuint texture;
        float distance;
        MeshInstance instance;
    };
    void Gather(const SceneContents& contents, const CameraView& view, GpuResources& resources, TerrainMeshes& terrains);
    void Upload();
    void SetUniforms(const CameraView& view, const Lighting& lighting);
    /// Draws items [first, last) of the instance list that share a mesh and picture in groups.
    void DrawRange(std::size_t first, std::size_t last, DrawCounters& counters);

    GlProgram program_;
    GLuint instanceBuffer_ = 0, shadowMap_ = 0;
    std::size_t instanceCapacity_ = 0;
    std::vector<Item> opaque_, transparent_;
    std::vector<MeshInstance> instances_;

    GLint viewProjection_ = -1, cameraPosition_ = -1, sunDirection_ = -1, sunColor_ = -1, skyAmbient_ = -1,
          groundAmbient_ = -1, exposure_ = -1, hazeColor_ = -1, hazeDistance_ = -1, shadows_ = -1, shadowMatrix_ = -1,
          shadowOffset_ = -1, shadowStep_ = -1, shadowDistance_ = -1, shadowMapUnit_ = -1, fogMode_ = -1, fogColor_ = -1, fogParameters_ = -1, lightCount_ = -1, lightPosition_ = -1,
          lightColor_ = -1, lightSpot_ = -1, texture_ = -1;
};

} // namespace Platform::detail
