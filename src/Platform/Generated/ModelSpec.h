#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "Platform/Core/Math.h"
#include "Platform/Render/Mesh.h"

namespace Platform {

/// One convex piece of a part's mesh, in the part's own frame.
struct ShapeSpec {
    enum class Kind { Box, Frustum, Ellipsoid, Wedge, Lumpy, Blade };
    Kind kind = Kind::Box;
    Vector3 centre{0, 0, 0};
    Vector3 size{1, 1, 1};
    Vector3 rotation{0, 0, 0};
    /// Frustum: top size as a share of the bottom (0 is a cone). Wedge: share of the top's length.
    /// Lumpy: how far the surface wanders (share of the radius). Blade: a flat two-sided triangle
    /// size.x wide and size.y tall, standing on centre.
    float taper = 1;
    Color colour;
    int segments = 6;
    int rings = 5;
};

/// A collider written on the part's object: "BoxCollider", "SphereCollider" or "CapsuleCollider".
struct ColliderSpec {
    std::string type = "BoxCollider";
    Vector3 centre{0, 0, 0};
    Vector3 size{1, 1, 1};
    float radius = 0.5f;
    float height = 2;
    int direction = 1;  // capsule axis: 0 x, 1 y, 2 z
};

/// A named object of the model: placed in its parent's frame at its joint (the pivot that clips
/// turn it about), drawn with the mesh of its shapes, optionally with a collider and a tag.
struct PartSpec {
    std::string name;
    /// Index of the parent part; -1 for a child of the model's root.
    int parent = -1;
    Vector3 position{0, 0, 0};
    Vector3 rotation{0, 0, 0};
    std::vector<ShapeSpec> shapes;
    std::vector<ColliderSpec> colliders;
    std::string tag;
    /// Draw a mesh of another name instead of this part's own (shared meshes, e.g. four tyres).
    std::string mesh;
};

/// A key of a clip curve: a local position, or local Euler degrees.
struct KeySpec {
    float time = 0;
    Vector3 value{0, 0, 0};
};

struct CurveSpec {
    std::string path;
    std::vector<KeySpec> position;
    std::vector<KeySpec> rotation;
};

struct ClipSpec {
    std::string name;
    float length = 1;
    std::string wrapMode = "Loop";
    std::vector<CurveSpec> curves;
    /// The curve of that path, added when missing.
    CurveSpec& Curve(const std::string& path);
};

/// A generated model: a root object with a hierarchy of parts, each with its own registered
/// mesh ("<meshPrefix>/<part>"), clips for an Animation on the root, and the root's layer and tag.
/// Builders (animals, people, vehicles, rifles, scenery) fill one; ModelTemplate writes it as a
/// template file and the meshes are built from it on first use, so both come from one recipe.
struct ModelSpec {
    std::string name;
    std::string meshPrefix;
    /// Template file, relative to the assets folder ("prefabs/animals/Deer.json").
    std::string templatePath;
    int layer = 0;
    /// Layer of the parts (-1: the root's).
    int partLayer = -1;
    std::string tag;
    /// Shapes drawn on the root itself (scenery: one mesh named meshPrefix).
    std::vector<ShapeSpec> rootShapes;
    std::vector<ColliderSpec> rootColliders;
    std::vector<PartSpec> parts;
    std::vector<ClipSpec> clips;
    std::string defaultClip;
    bool playAutomatically = true;
    /// Further components of the root, written as they are.
    nlohmann::json rootComponents = nlohmann::json::array();
    /// Shading variation per face (share of the colour) and its seed.
    float facetVariation = 0.06f;
    std::uint64_t seed = 1;

    int Find(std::string_view partName) const;
    /// "Body/Neck/Head": the part's path from the root.
    std::string PathOf(int part) const;
    std::string MeshNameOf(int part) const;
    /// The part's placement in the root's frame at rest.
    Matrix4 RestPlacement(int part) const;

    /// The mesh of one part (its shapes in its own frame); part -1 is the root's shapes.
    Mesh BuildPartMesh(int part) const;
    /// Every part at rest in the root's frame, as one mesh (silhouettes, icons, whole-model meshes).
    Mesh BuildCombinedMesh(std::string name) const;
};

} // namespace Platform
