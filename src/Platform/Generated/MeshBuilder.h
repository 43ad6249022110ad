#pragma once
#include <string>

#include "Platform/Core/Math.h"
#include "Platform/Render/Mesh.h"

namespace Platform {

/// Builds low-poly, flat-shaded meshes with vertex colours from convex pieces: boxes, frustums
/// (cylinders, cones, tapered limbs), ellipsoids. Every triangle has its own three vertices and
/// the face normal, so facets read crisply. Pieces are convex, so each face is turned to point
/// away from its piece's centre: front faces wind clockwise seen from the front, whatever order
/// the corners were listed in.
class MeshBuilder {
public:
    explicit MeshBuilder(std::string name);

    /// Placement applied to every piece added from now on (the part's or the shape's frame).
    void SetTransform(const Matrix4& transform) { transform_ = transform; }
    static Matrix4 Placement(const Vector3& position, const Vector3& eulerDegrees, const Vector3& scale = {1, 1, 1});

    /// A triangle whose front is the side cross(b - a, c - a) points to.
    void Triangle(Vector3 a, Vector3 b, Vector3 c, const Color& colour);
    /// A triangle turned to face away from `inside` (in the builder's frame, before transform).
    void OutwardTriangle(Vector3 a, Vector3 b, Vector3 c, const Color& colour, const Vector3& inside);
    /// A triangle seen from both sides (grass blades, leaves).
    void DoubleTriangle(Vector3 a, Vector3 b, Vector3 c, const Color& colour);

    void Box(const Vector3& centre, const Vector3& size, const Vector3& euler, const Color& colour);
    /// Along local Y: the bottom ellipse is size.x by size.z, the top one topScale times that;
    /// topScale 0 makes a cone.
    void Frustum(const Vector3& centre, const Vector3& size, float topScale, const Vector3& euler, const Color& colour,
                 int segments = 6);
    void Ellipsoid(const Vector3& centre, const Vector3& size, const Vector3& euler, const Color& colour,
                   int segments = 8, int rings = 5);
    /// An ellipsoid whose vertices are pushed in or out by up to `jitter` of the radius (rocks).
    void Lumpy(const Vector3& centre, const Vector3& size, const Color& colour, float jitter, std::uint64_t seed,
               int segments = 7, int rings = 5);
    /// A box whose top is narrowed at the front (hoods, wedge stocks): topScaleZ shortens the top face.
    void Wedge(const Vector3& centre, const Vector3& size, float topScaleZ, const Vector3& euler, const Color& colour);

    /// Adds another mesh's triangles through the current transform.
    void Append(const Mesh& mesh);
    /// Shading variation: each face's colour is scaled by up to ±amount (seeded, so repeatable).
    void SetFacetVariation(float amount, std::uint64_t seed);

    std::size_t TriangleCount() const { return mesh_.indices.size() / 3; }
    Mesh Take();

private:
    Vector3 Apply(const Vector3& p) const;
    Color Vary(const Color& colour);
    /// Shape corners by (ring, segment) from a convex piece into triangles.
    void Rings(const std::vector<std::vector<Vector3>>& rings, const Color& colour, const Vector3& inside,
               bool capBottom, bool capTop);

    Mesh mesh_;
    Matrix4 transform_{1.0f};
    float variation_ = 0;
    std::uint64_t variationState_ = 0;
};

} // namespace Platform
