#include "Platform/Render/MeshLibrary.h"

#include <cmath>

#include "Platform/Core/Engine.h"

namespace Platform {
namespace {

/// Adds a quad a-b-c-d (clockwise seen from the front) with one normal.
void AddQuad(Mesh& mesh, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 normal) {
    const auto base = static_cast<std::uint32_t>(mesh.positions.size());
    for (const Vector3& p : {a, b, c, d}) {
        mesh.positions.push_back(p);
        mesh.normals.push_back(normal);
    }
    mesh.uvs.insert(mesh.uvs.end(), {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

Mesh MakeCube() {
    Mesh mesh;
    mesh.name = "Cube";
    const float h = 0.5f;
    // Each face listed bottom-left, top-left, top-right, bottom-right as seen from outside.
    AddQuad(mesh, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h}, {0, 0, -1});  // back (-Z)
    AddQuad(mesh, {h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h}, {0, 0, 1});      // front (+Z)
    AddQuad(mesh, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h}, {-1, 0, 0}); // left
    AddQuad(mesh, {h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h}, {1, 0, 0});      // right
    AddQuad(mesh, {-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h}, {0, 1, 0});      // top
    AddQuad(mesh, {-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {0, -1, 0}); // bottom
    return mesh;
}

Mesh MakeQuad() {
    Mesh mesh;
    mesh.name = "Quad";
    AddQuad(mesh, {-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}, {0, 0, -1});
    return mesh;
}

Mesh MakePlane() {
    // 10 x 10 units facing up, in 10 x 10 cells.
    Mesh mesh;
    mesh.name = "Plane";
    const int cells = 10;
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x) {
            mesh.positions.push_back({x - 5.0f, 0, z - 5.0f});
            mesh.normals.push_back({0, 1, 0});
            mesh.uvs.push_back({x / float(cells), z / float(cells)});
        }
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x) {
            const auto i = static_cast<std::uint32_t>(z * (cells + 1) + x);
            const auto up = i + cells + 1;
            mesh.indices.insert(mesh.indices.end(), {i, up, up + 1, i, up + 1, i + 1});
        }
    return mesh;
}

/// A surface of revolution around Y from a profile of (radius, height) points, bottom to top.
Mesh MakeRevolved(std::string name, const std::vector<Vector2>& profile, int segments) {
    Mesh mesh;
    mesh.name = std::move(name);
    const int rings = static_cast<int>(profile.size());
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s <= segments; ++s) {
            const float angle = 2.0f * Mathf::PI * s / segments;
            mesh.positions.push_back({profile[r].x * std::cos(angle), profile[r].y, profile[r].x * std::sin(angle)});
            mesh.uvs.push_back({s / float(segments), r / float(rings - 1)});
        }
    for (int r = 0; r + 1 < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            const auto i = static_cast<std::uint32_t>(r * (segments + 1) + s);
            const auto up = i + segments + 1;
            mesh.indices.insert(mesh.indices.end(), {i, up, up + 1, i, up + 1, i + 1});
        }
    mesh.RecalculateNormals();
    return mesh;
}

Mesh MakeSphere() {
    std::vector<Vector2> profile;
    const int rings = 16;
    for (int r = 0; r <= rings; ++r) {
        const float a = Mathf::PI * r / rings - Mathf::PI / 2;
        profile.push_back({0.5f * std::cos(a), 0.5f * std::sin(a)});
    }
    return MakeRevolved("Sphere", profile, 24);
}

Mesh MakeCapsule() {
    // Height 2, radius 0.5: two half spheres joined by a cylinder.
    std::vector<Vector2> profile;
    const int cap = 8;
    for (int r = 0; r <= cap; ++r) {
        const float a = (Mathf::PI / 2) * r / cap - Mathf::PI / 2;
        profile.push_back({0.5f * std::cos(a), -0.5f + 0.5f * std::sin(a)});
    }
    for (int r = 0; r <= cap; ++r) {
        const float a = (Mathf::PI / 2) * r / cap;
        profile.push_back({0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    return MakeRevolved("Capsule", profile, 24);
}

Mesh MakeCylinder() {
    // Height 2, radius 0.5, with flat caps.
    return MakeRevolved("Cylinder", {{0, -1}, {0.5f, -1}, {0.5f, -1}, {0.5f, 1}, {0.5f, 1}, {0, 1}}, 24);
}

} // namespace

MeshLibrary& MeshLibrary::Current() { return Engine::Current().System<MeshLibrary>(); }

void MeshLibrary::AddBuiltIns() {
    builtInsAdded_ = true;
    RegisterGenerator("Cube", MakeCube);
    RegisterGenerator("Quad", MakeQuad);
    RegisterGenerator("Plane", MakePlane);
    RegisterGenerator("Sphere", MakeSphere);
    RegisterGenerator("Capsule", MakeCapsule);
    RegisterGenerator("Cylinder", MakeCylinder);
}

std::shared_ptr<const Mesh> MeshLibrary::Find(std::string_view name) {
    if (!builtInsAdded_) AddBuiltIns();
    if (auto it = meshes_.find(name); it != meshes_.end()) return it->second;
    auto generator = generators_.find(name);
    if (generator == generators_.end()) return nullptr;
    Mesh mesh = generator->second();
    mesh.name = std::string(name);
    auto made = std::make_shared<const Mesh>(std::move(mesh));
    meshes_.emplace(std::string(name), made);
    return made;
}

void MeshLibrary::Register(Mesh mesh) {
    std::string name = mesh.name;
    meshes_[name] = std::make_shared<const Mesh>(std::move(mesh));
}

void MeshLibrary::RegisterGenerator(std::string name, Generator generator) {
    meshes_.erase(name);
    generators_[std::move(name)] = std::move(generator);
}

bool MeshLibrary::Has(std::string_view name) const {
    return meshes_.contains(name) || generators_.contains(name) ||
           (!builtInsAdded_ && (name == "Cube" || name == "Quad" || name == "Plane" || name == "Sphere" ||
                                name == "Capsule" || name == "Cylinder"));
}

} // namespace Platform
