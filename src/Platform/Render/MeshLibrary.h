#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "Platform/Core/EngineSystem.h"
#include "Platform/Render/Mesh.h"

namespace Platform {

/// Meshes by name: the built-in shapes ("Cube", "Sphere", "Capsule", "Cylinder", "Plane", "Quad"),
/// meshes registered by code (the game's generated art), and generators that make a mesh the first
/// time its name is asked for. One library per engine: MeshLibrary::Current().
/// Front faces wind clockwise seen from the front; normals point out of the front face.
class MeshLibrary final : public EngineSystem {
public:
    using Generator = std::function<Mesh()>;

    static MeshLibrary& Current();

    /// The mesh of that name, made on first use; nullptr when nothing provides it.
    std::shared_ptr<const Mesh> Find(std::string_view name);
    void Register(Mesh mesh);
    /// Makes the mesh only when it is first asked for.
    void RegisterGenerator(std::string name, Generator generator);
    bool Has(std::string_view name) const;

private:
    void AddBuiltIns();
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
    };
    std::unordered_map<std::string, std::shared_ptr<const Mesh>, Hash, std::equal_to<>> meshes_;
    std::unordered_map<std::string, Generator, Hash, std::equal_to<>> generators_;
    bool builtInsAdded_ = false;
};

} // namespace Platform
