#include "Platform/Window/detail/TerrainMeshes.h"

#include <algorithm>

#include "Platform/Core/GameObject.h"
#include "Platform/Physics/TerrainCollider.h"
#include "Platform/Render/TerrainSettings.h"
#include "Platform/Render/Texture.h"
#include "Platform/Render/TextureLibrary.h"
#include "Platform/Window/detail/GpuResources.h"
#include "Platform/Window/detail/SceneContents.h"

namespace Platform::detail {
namespace {

/// Metres of ground one repeat of the ground texture covers.
constexpr float textureTile = 8;

/// The greyscale picture's heights, sampled into resolution x resolution (0..1).
void HeightsFromPicture(const Texture& picture, int resolution, std::vector<float>& out) {
    out.resize(static_cast<std::size_t>(resolution) * resolution);
    for (int z = 0; z < resolution; ++z)
        for (int x = 0; x < resolution; ++x) {
            // Whole-number scaling that lands the first and last samples on the picture's edge
            // pixels: 513 pixels into 257 samples takes x = 256 to pixel 512. The shorter side of
            // an oblong picture repeats pixels to fill the square.
            const int px = x * (picture.width - 1) / std::max(1, resolution - 1);
            // Row z = 0 is the near edge (the bottom of the picture).
            const int py = (picture.height - 1) - z * (picture.height - 1) / std::max(1, resolution - 1);
            out[static_cast<std::size_t>(z) * resolution + x] = picture.GetPixel(px, py).r;
        }
}

} // namespace

// Gathers what identifies the terrain's shape without building anything, and returns false when
// there is nothing to draw. The terrain must have settings or a collider, as the size is read from
// one of them.
bool TerrainMeshes::Describe(const TerrainItem& terrain, Source& source) {
    source.size = terrain.settings ? terrain.settings->size : terrain.collider->size();
    if (terrain.settings) source.texture = terrain.settings->texture;
    if (terrain.settings && !terrain.settings->heightmap.empty()) {
        source.heightmap = terrain.settings->heightmap;
        const auto picture = TextureLibrary::Current().Find(source.heightmap);
        // A cell needs two samples a side, and Build divides by the resolution less one. A named
        // picture that fails here is not replaced by the collider's heights.
        if (!picture || picture->width < 2 || picture->height < 2) return false;
        // Lets a picture that changes under the same name still cause a rebuild.
        source.heightmapVersion = picture->version;
        source.resolution = std::min(maxDrawnSamples, std::max(picture->width, picture->height));
        return true;
    }
    if (!terrain.collider || terrain.collider->resolution() < 2) return false;
    const std::vector<float>& heights = terrain.collider->heights();
    // Borrowed from the collider: Build reads through it within the same MeshOf call, and later
    // calls only compare the address.
    source.heights = heights.data();
    source.count = heights.size();
    source.resolution = terrain.collider->resolution();
    // Has to come before front() and back(), which are undefined on an empty vector.
    if (heights.empty()) return false;
    source.first = heights.front();
    source.last = heights.back();
    return true;
}

// Expects a source that Describe has just accepted, since the picture is looked up again and used
// without a check.
void TerrainMeshes::Build(const TerrainItem& terrain, const Source& source, Mesh& mesh) {
    std::vector<float> picked;
    const float* samples = source.heights;
    int resolution = source.resolution;
    if (!source.heightmap.empty()) {
        HeightsFromPicture(*TextureLibrary::Current().Find(source.heightmap), resolution, picked);
        // Points into picked, which therefore lives outside this block until the vertices are
        // made.
        samples = picked.data();
    }
    const int stride = std::max(1, (resolution + maxDrawnSamples - 2) / (maxDrawnSamples - 1));
    const int drawn = (resolution - 1) / stride + 1;
    const int sourceResolution = resolution;
    // The entry's mesh is reused, so without this a rebuild would append to the old vertices.
    mesh = {};
    mesh.name = "Terrain:" + terrain.object->Path();
    const bool textured = !source.texture.empty();
    for (int z = 0; z < drawn; ++z)
        for (int x = 0; x < drawn; ++x) {
            const int sx = std::min(x * stride, sourceResolution - 1), sz = std::min(z * stride, sourceResolution - 1);
            const float h = samples[static_cast<std::size_t>(sz) * sourceResolution + sx];
            // Placed by the index in the source grid, so skipping samples widens the cells without
            // moving the vertices that remain.
            const Vector3 p{source.size.x * static_cast<float>(sx) / static_cast<float>(sourceResolution - 1),
                            source.size.y * h,
                            source.size.z * static_cast<float>(sz) / static_cast<float>(sourceResolution - 1)};
            mesh.positions.push_back(p);
            // Measured in metres, so the texture keeps its scale on a terrain of any size: x = 20
            // gives 2.5 repeats.
            mesh.uvs.push_back({p.x / textureTile, p.z / textureTile});
            // Untextured ground: grass low down, drier and paler up high.
            const Color low{0.33f, 0.45f, 0.22f, 1}, high{0.52f, 0.50f, 0.36f, 1};
            // The blend follows the raw height from 0 to 1, not metres: 0.5 gives a red of 0.425.
            mesh.colors.push_back(textured ? Color{}
                                           : Color{low.r + (high.r - low.r) * h, low.g + (high.g - low.g) * h,
                                                   low.b + (high.b - low.b) * h, 1});
        }
    // Clockwise seen from above, the front.
    for (int z = 0; z + 1 < drawn; ++z)
        for (int x = 0; x + 1 < drawn; ++x) {
            const auto i = static_cast<std::uint32_t>(z * drawn + x);
            const auto row = static_cast<std::uint32_t>(drawn);
            // Two triangles sharing a diagonal. With 3 vertices a row, the first cell is 0, 3, 1
            // and 1, 3, 4.
            mesh.indices.insert(mesh.indices.end(), {i, i + row, i + 1, i + 1, i + row, i + row + 1});
        }
    mesh.RecalculateNormals();
}

bool TerrainMeshes::Entry::Matches(const Source& other) const {
    return source.heights == other.heights && source.count == other.count && source.resolution == other.resolution &&
           source.size == other.size && heightmap == other.heightmap && texture == other.texture &&
           source.heightmapVersion == other.heightmapVersion && source.first == other.first &&
           source.last == other.last;
}

// A terrain that cannot be described returns null before it is marked as used, so the next Sweep
// also drops any mesh it had.
const GpuMesh* TerrainMeshes::MeshOf(const TerrainItem& terrain, GpuResources& resources) {
    Source source;
    if (!Describe(terrain, source)) return nullptr;
    std::unique_ptr<Entry>& entry = entries_[terrain.object];
    // The lookup above inserts an empty pointer for a new object; Sweep follows every pointer, so
    // it is filled at once.
    if (!entry) entry = std::make_unique<Entry>();
    entry->used = true;
    if (!entry->version || !entry->Matches(source)) {
        entry->heightmap = source.heightmap;
        entry->texture = source.texture;
        entry->source = source;
        // The stored source takes its names from the entry's own copies, not from the terrain's
        // settings.
        entry->source.heightmap = entry->heightmap;
        entry->source.texture = entry->texture;
        Build(terrain, source, entry->mesh);
        entry->version = nextVersion_++;
    }
    return resources.MeshFor(terrain.object, entry->mesh, entry->version);
}

// An entry survives only if MeshOf asked for it since the last sweep, so two sweeps in a row would
// drop everything.
void TerrainMeshes::Sweep(GpuResources& resources) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second->used) {
            (it++)->second->used = false;
            continue;
        }
        // Done before the erase, which would leave the iterator's key unreadable.
        resources.DropMesh(it->first);
        it = entries_.erase(it);
    }
}

} // namespace Platform::detail
