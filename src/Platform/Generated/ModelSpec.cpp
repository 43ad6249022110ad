/*
 * Answers questions about a model's part tree and turns its shapes into meshes. Parts refer to
 * parents by index, so paths and rest placements come from walking up until the index falls below
 * 0; a cycle among parents would never end. BuildPartMesh() builds one part in its own frame, and
 * BuildCombinedMesh() appends those results at their rest placements.
 */
#include "Platform/Generated/ModelSpec.h"

#include "Platform/Generated/MeshBuilder.h"
#include "Platform/Generated/RecipeRandom.h"

namespace Platform {
namespace {

void AddShape(MeshBuilder& builder, const ShapeSpec& shape, std::uint64_t seed) {
    switch (shape.kind) {
    case ShapeSpec::Kind::Box: builder.Box(shape.centre, shape.size, shape.rotation, shape.colour); break;
    case ShapeSpec::Kind::Wedge:
        builder.Wedge(shape.centre, shape.size, shape.taper, shape.rotation, shape.colour);
        break;
    case ShapeSpec::Kind::Frustum:
        builder.Frustum(shape.centre, shape.size, shape.taper, shape.rotation, shape.colour, shape.segments);
        break;
    case ShapeSpec::Kind::Ellipsoid:
        builder.Ellipsoid(shape.centre, shape.size, shape.rotation, shape.colour, shape.segments, shape.rings);
        break;
    case ShapeSpec::Kind::Blade: {
        const Vector3 h{shape.size.x * 0.5f, 0, 0};
        const Quaternion turn = Quaternions::FromEuler(shape.rotation);
        builder.DoubleTriangle(shape.centre - turn * h, shape.centre + turn * h,
                               shape.centre + turn * Vector3{0, shape.size.y, 0}, shape.colour);
        break;
    }
    case ShapeSpec::Kind::Lumpy:
        builder.Lumpy(shape.centre, shape.size, shape.colour, shape.taper, seed, shape.segments, shape.rings);
        break;
    }
}

} // namespace

// The reference points into the curves vector, so adding another path can invalidate it; finish
// with one curve before asking for the next.
CurveSpec& ClipSpec::Curve(const std::string& path) {
    for (auto& curve : curves)
        if (curve.path == path) return curve;
    curves.push_back(CurveSpec{path, {}, {}});
    return curves.back();
}

int ModelSpec::Find(std::string_view partName) const {
    for (std::size_t i = 0; i < parts.size(); ++i)
        if (parts[i].name == partName) return static_cast<int>(i);
    return -1;
}

std::string ModelSpec::PathOf(int part) const {
    std::string path;
    for (int at = part; at >= 0; at = parts[at].parent) path = parts[at].name + (path.empty() ? "" : "/" + path);
    return path;
}

std::string ModelSpec::MeshNameOf(int part) const {
    if (part < 0) return meshPrefix;
    return parts[part].mesh.empty() ? meshPrefix + "/" + parts[part].name : parts[part].mesh;
}

Matrix4 ModelSpec::RestPlacement(int part) const {
    Matrix4 placement(1.0f);
    // Each parent's placement goes on the left, so a point is placed by the part itself first and
    // by the topmost parent last.
    for (int at = part; at >= 0; at = parts[at].parent)
        placement = MeshBuilder::Placement(parts[at].position, parts[at].rotation) * placement;
    return placement;
}

Mesh ModelSpec::BuildPartMesh(int part) const {
    MeshBuilder builder(MeshNameOf(part));
    const auto& shapes = part < 0 ? rootShapes : parts[part].shapes;
    builder.SetFacetVariation(facetVariation, RecipeRandom::SeedOf(MeshNameOf(part), seed));
    // Seeds come from the mesh name, so parts differ yet repeat from build to build. Counting up
    // gives each shape its own seed, so two alike lumpy shapes in a part do not share a surface.
    std::uint64_t shapeSeed = RecipeRandom::SeedOf(MeshNameOf(part), seed + 1);
    for (const auto& shape : shapes) AddShape(builder, shape, shapeSeed++);
    return builder.Take();
}

Mesh ModelSpec::BuildCombinedMesh(std::string name) const {
    MeshBuilder builder(std::move(name));
    // The root's shapes go in before a transform is set, while the builder still has the identity.
    builder.Append(BuildPartMesh(-1));
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (!parts[i].mesh.empty() && parts[i].shapes.empty()) continue;  // shared mesh: drawn by its owner
        builder.SetTransform(RestPlacement(static_cast<int>(i)));
        builder.Append(BuildPartMesh(static_cast<int>(i)));
    }
    return builder.Take();
}

} // namespace Platform
