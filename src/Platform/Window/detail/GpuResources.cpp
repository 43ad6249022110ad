#include "Platform/Window/detail/GpuResources.h"
#include "Platform/Window/detail/RenderTypes.h"

#include <algorithm>
#include <vector>

#include "Platform/Core/Log.h"
#include "Platform/Render/Mesh.h"
#include "Platform/Render/MeshLibrary.h"
#include "Platform/Render/Texture.h"
#include "Platform/Render/TextureLibrary.h"

namespace Platform::detail {
namespace {

// One vertex as it lies in the vertex buffer. Upload derives the stride and the attribute offsets
// from this struct, so a new field also needs an attribute there and in the shaders that read it.
struct Vertex {
    Vector3 position;
    Vector3 normal;
    Vector2 uv;
    Color color;
};

// Writes into the bound vertex array and ties the attribute to whichever buffer is bound to
// GL_ARRAY_BUFFER at this moment, so both must be bound first.
void Attribute(GLuint index, GLint size, std::size_t stride, std::size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride),
                          reinterpret_cast<const void*>(offset));
}

} // namespace

GpuResources::GpuResources(GLuint instanceBuffer) : instanceBuffer_(instanceBuffer) {
    // White multiplied by a colour leaves the colour as it is, so this pixel can stand in wherever
    // there is no picture.
    const std::uint8_t pixel[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

GpuResources::~GpuResources() {
    for (auto& [name, entry] : meshes_) Release(entry.gpu);
    for (auto& [key, entry] : ownMeshes_) Release(entry.gpu);
    for (auto& [name, entry] : textures_) glDeleteTextures(1, &entry.id);
    glDeleteTextures(1, &white_);
}

// Deleting the name 0 does nothing, so an entry that was never uploaded may pass through here too.
void GpuResources::Release(GpuMesh& mesh) {
    glDeleteVertexArrays(1, &mesh.vertexArray);
    glDeleteBuffers(1, &mesh.vertexBuffer);
    glDeleteBuffers(1, &mesh.indexBuffer);
    mesh = {};
}

void GpuResources::PointInstances(std::size_t offset) {
    constexpr std::size_t stride = sizeof(MeshInstance);
    // A matrix attribute takes four slots, one per column of 16 bytes: from offset 0 the columns
    // start at bytes 0, 16, 32 and 48. The instance buffer must be bound to GL_ARRAY_BUFFER, since
    // each call records the current binding.
    for (GLuint column = 0; column < 4; ++column) {
        glVertexAttribPointer(4 + column, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offset + column * sizeof(Vector4)));
    }
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offset + offsetof(MeshInstance, color)));
    glVertexAttribPointer(9, 1, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offset + offsetof(MeshInstance, receivesShadows)));
}

void GpuResources::DrawInstances(const GpuMesh& mesh, GLuint instanceBuffer, std::size_t first, std::size_t count,
                                 DrawCounters& counters) {
    glBindVertexArray(mesh.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    PointInstances(first * sizeof(MeshInstance));
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
    counters.Add(static_cast<std::int64_t>(mesh.indexCount / 3) * static_cast<std::int64_t>(count));
}

void GpuResources::Upload(MeshEntry& entry, const Mesh& mesh) {
    GpuMesh& gpu = entry.gpu;
    // The layout is recorded once, on the first upload. Later uploads refill the same buffers, so
    // the vertex array stays valid.
    if (!gpu.vertexArray) {
        glGenVertexArrays(1, &gpu.vertexArray);
        glGenBuffers(1, &gpu.vertexBuffer);
        glGenBuffers(1, &gpu.indexBuffer);
        glBindVertexArray(gpu.vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
        Attribute(0, 3, sizeof(Vertex), offsetof(Vertex, position));
        Attribute(1, 3, sizeof(Vertex), offsetof(Vertex, normal));
        Attribute(2, 2, sizeof(Vertex), offsetof(Vertex, uv));
        Attribute(3, 4, sizeof(Vertex), offsetof(Vertex, color));
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        for (GLuint index = 4; index <= 9; ++index) {
            glEnableVertexAttribArray(index);
            // Moves on once per instance instead of once per vertex.
            glVertexAttribDivisor(index, 1);
        }
        PointInstances(0);
        // This binding is stored in the vertex array itself, so binding the array again brings its
        // index buffer back.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
    } else {
        glBindVertexArray(gpu.vertexArray);
    }
    std::vector<Vertex> vertices(mesh.positions.size());
    Vector3 low{0, 0, 0}, high{0, 0, 0};
    mesh.Bounds(low, high);
    // The centre is the midpoint of the two bounds, and the loop stretches the radius to the
    // farthest vertex, so the sphere holds every vertex.
    gpu.centre = (low + high) * 0.5f;
    gpu.radius = 0;
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        Vertex& v = vertices[i];
        v.position = mesh.positions[i];
        // Normals, uvs and colours may be shorter than the positions; the vertices left over get
        // an upward normal, uv 0 and the default colour.
        v.normal = i < mesh.normals.size() ? mesh.normals[i] : Vector3{0, 1, 0};
        v.uv = i < mesh.uvs.size() ? mesh.uvs[i] : Vector2{0, 0};
        v.color = i < mesh.colors.size() ? mesh.colors[i] : Color{};
        gpu.radius = std::max(gpu.radius, glm::length(v.position - gpu.centre));
    }
    // The vertex array does not restore this binding, unlike that of the index buffer, so it is
    // made anew on each upload.
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    gpu.indexCount = static_cast<GLsizei>(mesh.indices.size());
    // Unbound so that a later index buffer binding elsewhere cannot change this vertex array.
    glBindVertexArray(0);
    entry.source = &mesh;
    entry.version = mesh.version;
}

void GpuResources::ReportMissing(std::unordered_set<std::string, Hash, std::equal_to<>>& reported, const char* what,
                                 std::string_view name) {
    if (reported.find(name) != reported.end()) return;
    reported.emplace(name);
    Log::Write("RENDER: no " + std::string(what) + " named '" + std::string(name) + "'");
}

const GpuMesh* GpuResources::MeshNamed(std::string_view name) {
    if (name.empty()) return nullptr;
    std::shared_ptr<const Mesh> mesh = MeshLibrary::Current().Find(name);
    if (!mesh) {
        ReportMissing(missingMeshes_, "mesh", name);
        return nullptr;
    }
    // The set and the maps accept a string_view, so a string is only built when the name is new.
    auto it = meshes_.find(name);
    if (it == meshes_.end()) it = meshes_.emplace(std::string(name), MeshEntry{}).first;
    MeshEntry& entry = it->second;
    if (entry.source != mesh.get() || entry.version != mesh->version) {
        Upload(entry, *mesh);
        // Holding the mesh also keeps its address from being reused, so an equal source pointer
        // really means the same mesh.
        entry.keep = std::move(mesh);
    }
    // A mesh without indices counts as nothing to draw.
    return entry.gpu.indexCount > 0 ? &entry.gpu : nullptr;
}

const GpuMesh* GpuResources::MeshFor(const void* key, const Mesh& mesh, std::uint64_t version) {
    MeshEntry& entry = ownMeshes_[key];
    if (entry.source != &mesh || entry.version != version || !entry.gpu.vertexArray) {
        Upload(entry, mesh);
        // Upload has just stored mesh.version, but the caller's number is the one compared. With
        // mesh.version 0 and version 7, leaving 0 here would upload again on every call.
        entry.version = version;
    }
    return entry.gpu.indexCount > 0 ? &entry.gpu : nullptr;
}

void GpuResources::DropMesh(const void* key) {
    auto it = ownMeshes_.find(key);
    if (it == ownMeshes_.end()) return;
    // GpuMesh has no destructor, so its card objects must go before the entry does.
    Release(it->second.gpu);
    ownMeshes_.erase(it);
}

void GpuResources::Upload(TextureEntry& entry, const Texture& texture) {
    if (!entry.id) glGenTextures(1, &entry.id);
    glBindTexture(GL_TEXTURE_2D, entry.id);
    // Rows are read tightly packed, whatever alignment was set before.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The library's rows run from the top; the card's from the bottom: the uvs of the meshes and of
    // the interface count v from the bottom, so the rows are flipped on the way up.
    std::vector<std::uint8_t> flipped(texture.pixels.size());
    // Four bytes per pixel: in a picture of 2 x 3 a row is 8 bytes, and the top row moves from
    // byte 0 to byte 16.
    const std::size_t row = static_cast<std::size_t>(texture.width) * 4;
    for (int y = 0; y < texture.height; ++y)
        std::copy_n(texture.pixels.begin() + static_cast<std::ptrdiff_t>(y * row), row,
                    flipped.begin() + static_cast<std::ptrdiff_t>((texture.height - 1 - y) * row));
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width, texture.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 flipped.data());
    const GLint wrap = texture.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    // Mipmaps are made from the pixels just uploaded, so this must follow glTexImage2D. The other
    // branch has none and needs a filter that does not ask for them.
    if (texture.smooth) {
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    entry.source = &texture;
    entry.version = texture.version;
    entry.width = texture.width;
    entry.height = texture.height;
}

GpuResources::TextureEntry* GpuResources::FindTexture(std::string_view name) {
    if (name.empty()) return nullptr;
    std::shared_ptr<const Texture> texture = TextureLibrary::Current().Find(name);
    // Upload copies height rows of width * 4 bytes, so a picture with fewer bytes is turned away:
    // 2 x 2 needs 16. It is reported like an unknown name.
    if (!texture || texture->width <= 0 || texture->height <= 0 ||
        texture->pixels.size() < static_cast<std::size_t>(texture->width) * texture->height * 4) {
        ReportMissing(missingTextures_, "picture", name);
        return nullptr;
    }
    auto it = textures_.find(name);
    if (it == textures_.end()) it = textures_.emplace(std::string(name), TextureEntry{}).first;
    TextureEntry& entry = it->second;
    if (entry.source != texture.get() || entry.version != texture->version) {
        Upload(entry, *texture);
        entry.keep = std::move(texture);
    }
    return &entry;
}

GLuint GpuResources::TextureNamed(std::string_view name) {
    const TextureEntry* entry = FindTexture(name);
    return entry ? entry->id : white_;
}

// Goes through the same lookup as TextureNamed, so it may upload the picture too. The 1 x 1 answer
// keeps callers that divide by the size away from zero.
Vector2 GpuResources::TextureSize(std::string_view name) {
    const TextureEntry* entry = FindTexture(name);
    return entry ? Vector2{entry->width, entry->height} : Vector2{1, 1};
}

} // namespace Platform::detail
