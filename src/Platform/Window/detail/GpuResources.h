#pragma once
#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "Platform/Core/Math.h"

namespace Platform {
struct Mesh;
struct Texture;
}

namespace Platform::detail {

struct DrawCounters;

/// A mesh on the graphics card: one vertex array with the per-vertex attributes (0 position,
/// 1 normal, 2 uv, 3 colour) and room for the per-instance ones (4..7 the model matrix, 8 the colour, 9 whether it receives shadows),
/// which point into the renderer's instance stream (see PointInstances).
struct GpuMesh {
    GLuint vertexArray = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    GLsizei indexCount = 0;
    /// Bounding sphere in the mesh's own space, for culling.
    Vector3 centre{0, 0, 0};
    float radius = 0;
};

/// One instance of a mesh as the mesh shader reads it.
struct MeshInstance {
    Matrix4 model;
    Color color;
    /// 1 when the sun's shadows fall on it, 0 when its renderer says it receives none.
    float receivesShadows = 1;
};

/// Meshes and pictures uploaded to the graphics card, found by the names the scene uses and
/// uploaded again when the library's copy changes (its version grows). Needs a current context.
class GpuResources {
public:
    explicit GpuResources(GLuint instanceBuffer);
    ~GpuResources();
    GpuResources(const GpuResources&) = delete;
    GpuResources& operator=(const GpuResources&) = delete;

    /// The mesh of that name in the mesh library, uploaded; nullptr when there is none (logged once).
    const GpuMesh* MeshNamed(std::string_view name);
    /// A mesh the renderer makes itself (the terrain), kept under key until replaced or dropped.
    const GpuMesh* MeshFor(const void* key, const Mesh& mesh, std::uint64_t version);
    void DropMesh(const void* key);
    /// The picture of that name in the texture library, uploaded; white when empty or unknown.
    GLuint TextureNamed(std::string_view name);
    GLuint white() const { return white_; }
    /// Size in pixels of a picture already uploaded (1 x 1 for white).
    Vector2 TextureSize(std::string_view name);

    /// Points attributes 4..9 of the bound vertex array at the instance stream, from byte offset.
    static void PointInstances(std::size_t offset);
    /// Draws count instances of mesh, the first at instance number first of instanceBuffer, and
    /// counts their triangles.
    static void DrawInstances(const GpuMesh& mesh, GLuint instanceBuffer, std::size_t first, std::size_t count,
                              DrawCounters& counters);

private:
    struct MeshEntry {
        GpuMesh gpu;
        const Mesh* source = nullptr;
        std::uint64_t version = 0;
        std::shared_ptr<const Mesh> keep;  // the library's copy stays alive while it is drawn
    };
    struct TextureEntry {
        GLuint id = 0;
        const Texture* source = nullptr;
        std::uint64_t version = 0;
        int width = 1, height = 1;
        std::shared_ptr<const Texture> keep;
    };
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
    };
    void Upload(MeshEntry& entry, const Mesh& mesh);
    static void Release(GpuMesh& mesh);
    static void Upload(TextureEntry& entry, const Texture& texture);
    TextureEntry* FindTexture(std::string_view name);

    GLuint instanceBuffer_;
    GLuint white_ = 0;
    std::unordered_map<std::string, MeshEntry, Hash, std::equal_to<>> meshes_;
    std::unordered_map<const void*, MeshEntry> ownMeshes_;
    std::unordered_map<std::string, TextureEntry, Hash, std::equal_to<>> textures_;
    /// Names already reported missing, so each is logged once.
    std::unordered_set<std::string, Hash, std::equal_to<>> missingMeshes_, missingTextures_;
    static void ReportMissing(std::unordered_set<std::string, Hash, std::equal_to<>>& reported, const char* what,
                              std::string_view name);
};

} // namespace Platform::detail
