#pragma once
#include <epoxy/gl.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Window/detail/GlProgram.h"
#include "Platform/Window/detail/GpuResources.h"
#include "Platform/Window/detail/MeshProgram.h"
#include "Platform/Window/detail/OutlinePass.h"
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
    /// The opaque meshes under an outline effect that DrawOpaque found in view; their pixels are
    /// marked 1 in the stencil as they are drawn.
    const std::vector<OutlinedMesh>& outlined() const { return outlined_; }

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
        bool outlined = false;
    };
    void Gather(const SceneContents& contents, const CameraView& view, GpuResources& resources, TerrainMeshes& terrains);
    void Upload();
    /// The program for the lighting's case, made when first needed; nullptr with error set when it cannot be.
    const MeshProgram* ProgramFor(const Lighting& lighting, std::string& error);
    /// Makes the lighting's program current; false (said in the log once) when it cannot be made.
    bool SetUniforms(const CameraView& view, const Lighting& lighting);
    /// Draws items [first, last) of the instance list that share a mesh and picture in groups.
    void DrawRange(std::size_t first, std::size_t last, DrawCounters& counters);

    std::array<std::unique_ptr<MeshProgram>, MeshProgram::Case::count> programs_;
    std::array<bool, MeshProgram::Case::count> failed_{};
    GLuint instanceBuffer_ = 0, shadowMap_ = 0;
    std::size_t instanceCapacity_ = 0;
    std::vector<Item> opaque_, transparent_;
    std::vector<MeshInstance> instances_;
    std::vector<OutlinedMesh> outlined_;
};

} // namespace Platform::detail
