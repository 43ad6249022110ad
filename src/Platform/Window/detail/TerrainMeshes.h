#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "Platform/Core/Math.h"
#include "Platform/Render/Mesh.h"

namespace Platform::detail {

class GpuResources;
struct GpuMesh;
struct TerrainItem;

/// The ground of each terrain as a mesh, made from its heights (the TerrainCollider's samples, or
/// the heightmap picture) and made again only when they change.
class TerrainMeshes {
public:
    /// The uploaded mesh of the terrain, in the object's space from its position along +X and +Z;
    /// nullptr when it has no heights.
    const GpuMesh* MeshOf(const TerrainItem& terrain, GpuResources& resources);
    /// Forgets terrains that were not asked for since the last call.
    void Sweep(GpuResources& resources);

    /// Samples per side at most: a finer field is drawn from every n-th sample.
    static constexpr int maxDrawnSamples = 257;

private:
    struct Source {
        const float* heights = nullptr;
        std::size_t count = 0;
        int resolution = 0;
        Vector3 size{0, 0, 0};
        std::string_view heightmap;
        std::string_view texture;
        std::uint64_t heightmapVersion = 0;
        float first = 0, last = 0;
    };
    struct Entry {
        /// What the mesh was made from (the names copied, the rest as it was).
        Source source;
        std::string heightmap, texture;
        bool Matches(const Source& other) const;
        Mesh mesh;
        std::uint64_t version = 0;
        bool used = false;
    };
    static bool Describe(const TerrainItem& terrain, Source& source);
    static void Build(const TerrainItem& terrain, const Source& source, Mesh& mesh);

    std::unordered_map<const void*, std::unique_ptr<Entry>> entries_;
    std::uint64_t nextVersion_ = 1;
};

} // namespace Platform::detail
