/*
 * Turns convex pieces into flat-shaded triangles that pile up in one mesh until Take() hands it
 * over. The shape methods compute corner points in the builder's frame and pass each face, with a
 * point inside the piece, to OutwardTriangle(), which settles the winding. Triangle() then applies
 * the current transform, works out normal and shade, and stores the vertices. Transform and
 * shading variation are read at that moment, so set them before adding the pieces they are meant
 * for.
 */
#include "Platform/Generated/MeshBuilder.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "Platform/Generated/RecipeRandom.h"

namespace Platform {
namespace {

Vector3 Rotate(const Vector3& euler, const Vector3& p) {
    if (euler == Vector3{0, 0, 0}) return p;
    return Quaternions::FromEuler(euler) * p;
}

} // namespace

MeshBuilder::MeshBuilder(std::string name) { mesh_.name = std::move(name); }

// Scales first, then rotates, then moves: with position (1, 0, 0), scale 2 and no rotation, the
// point (1, 0, 0) lands at (3, 0, 0).
Matrix4 MeshBuilder::Placement(const Vector3& position, const Vector3& eulerDegrees, const Vector3& scale) {
    Matrix4 m = glm::translate(Matrix4(1.0f), position);
    m = m * glm::mat4_cast(Quaternions::FromEuler(eulerDegrees));
    return glm::scale(m, scale);
}

Vector3 MeshBuilder::Apply(const Vector3& p) const { return Vector3(transform_ * Vector4(p, 1.0f)); }

void MeshBuilder::SetFacetVariation(float amount, std::uint64_t seed) {
    variation_ = amount;
    variationState_ = seed;
}

// Seeds a fresh generator from a counter, so a face's shade depends on the seed and on how many
// faces were shaded before it. One factor serves all three channels: an amount of 0.06 keeps it
// between 0.94 and 1.06.
Color MeshBuilder::Vary(const Color& colour) {
    if (variation_ <= 0) return colour;
    RecipeRandom random(variationState_++);
    const float k = 1.0f + variation_ * random.Signed();
    return {Mathf::Clamp01(colour.r * k), Mathf::Clamp01(colour.g * k), Mathf::Clamp01(colour.b * k), colour.a};
}

void MeshBuilder::Triangle(Vector3 a, Vector3 b, Vector3 c, const Color& colour) {
    a = Apply(a);
    b = Apply(b);
    c = Apply(c);
    // Taken after the transform, so the normal fits the placed face. The length is twice the
    // triangle's area, and dividing by it normalises.
    const Vector3 cross = glm::cross(b - a, c - a);
    const float area = glm::length(cross);
    if (area < 1e-10f) return;  // degenerate (a cone's apex ring)
    const Vector3 normal = cross / area;
    const Color shade = Vary(colour);
    const auto base = static_cast<std::uint32_t>(mesh_.positions.size());
    for (const Vector3& p : {a, b, c}) {
        mesh_.positions.push_back(p);
        mesh_.normals.push_back(normal);
        mesh_.colors.push_back(shade);
        mesh_.uvs.push_back({p.x, p.z});
    }
    mesh_.indices.insert(mesh_.indices.end(), {base, base + 1, base + 2});
}

void MeshBuilder::OutwardTriangle(Vector3 a, Vector3 b, Vector3 c, const Color& colour, const Vector3& inside) {
    const Vector3 centroid = (a + b + c) / 3.0f;
    // A negative dot product means the face looks towards the inside point; swapping two corners
    // reverses its winding. The test runs before the transform, because inside is given in that
    // frame.
    if (glm::dot(glm::cross(b - a, c - a), centroid - inside) < 0) std::swap(b, c);
    Triangle(a, b, c, colour);
}

void MeshBuilder::DoubleTriangle(Vector3 a, Vector3 b, Vector3 c, const Color& colour) {
    Triangle(a, b, c, colour);
    Triangle(a, c, b, colour);
}

void MeshBuilder::Rings(const std::vector<std::vector<Vector3>>& rings, const Color& colour, const Vector3& inside,
                        bool capBottom, bool capTop) {
    // Joins neighbouring rings with two triangles per side. Rings must have the same number of
    // points, with point s of one matching point s of the next; t wraps to 0 to close the last
    // side.
    for (std::size_t r = 0; r + 1 < rings.size(); ++r) {
        const auto& low = rings[r];
        const auto& high = rings[r + 1];
        const std::size_t n = low.size();
        for (std::size_t s = 0; s < n; ++s) {
            const std::size_t t = (s + 1) % n;
            OutwardTriangle(low[s], high[s], high[t], colour, inside);
            OutwardTriangle(low[s], high[t], low[t], colour, inside);
        }
    }
    auto cap = [&](const std::vector<Vector3>& ring) {
        for (std::size_t s = 1; s + 1 < ring.size(); ++s) OutwardTriangle(ring[0], ring[s], ring[s + 1], colour, inside);
    };
    if (capBottom) cap(rings.front());
    if (capTop) cap(rings.back());
}

void MeshBuilder::Box(const Vector3& centre, const Vector3& size, const Vector3& euler, const Color& colour) {
    Wedge(centre, size, 1.0f, euler, colour);
}

void MeshBuilder::Wedge(const Vector3& centre, const Vector3& size, float topScaleZ, const Vector3& euler,
                        const Color& colour) {
    // With size.z 2 and topScaleZ 0.5 the top runs from z -1 to 0 over a bottom from -1 to 1;
    // topScaleZ 1 gives a plain box.
    const Vector3 h = size * 0.5f;
    // The top face keeps its back edge and loses (1 - topScaleZ) of its length at the front.
    const float topFront = -h.z + size.z * topScaleZ;
    auto corner = [&](float x, float y, float z) { return centre + Rotate(euler, {x, y, z}); };
    const std::vector<Vector3> bottom = {corner(-h.x, -h.y, -h.z), corner(h.x, -h.y, -h.z), corner(h.x, -h.y, h.z),
                                         corner(-h.x, -h.y, h.z)};
    const std::vector<Vector3> top = {corner(-h.x, h.y, -h.z), corner(h.x, h.y, -h.z), corner(h.x, h.y, topFront),
                                      corner(-h.x, h.y, topFront)};
    Rings({bottom, top}, colour, centre, true, true);
}

void MeshBuilder::Frustum(const Vector3& centre, const Vector3& size, float topScale, const Vector3& euler,
                          const Color& colour, int segments) {
    segments = std::max(3, segments);
    std::vector<Vector3> bottom, top;
    for (int s = 0; s < segments; ++s) {
        // The half step turns a flat side, not a corner, towards positive x: with 4 segments the
        // first corner is at 45 degrees and the sides face x and z.
        const float angle = 2.0f * Mathf::PI * (s + 0.5f) / segments;
        const float x = 0.5f * std::cos(angle), z = 0.5f * std::sin(angle);
        bottom.push_back(centre + Rotate(euler, {x * size.x, -0.5f * size.y, z * size.z}));
        top.push_back(centre + Rotate(euler, {x * size.x * topScale, 0.5f * size.y, z * size.z * topScale}));
    }
    // The centre of a cone's volume sits a quarter of the way up: orient faces against that.
    const Vector3 inside = centre + Rotate(euler, {0, size.y * (topScale > 0 ? 0.0f : -0.25f), 0});
    // At topScale 0 the top ring shrinks to one point, so it needs no cap, and Triangle() drops
    // one of the two triangles of each side.
    Rings({bottom, top}, colour, inside, true, topScale > 0);
}

void MeshBuilder::Ellipsoid(const Vector3& centre, const Vector3& size, const Vector3& euler, const Color& colour,
                            int segments, int rings) {
    segments = std::max(3, segments);
    rings = std::max(2, rings);
    const Vector3 r = size * 0.5f;
    auto point = [&](int ring, int s) {
        const float lat = Mathf::PI * ring / rings - Mathf::PI / 2;
        const float lon = 2.0f * Mathf::PI * (s + 0.5f * (ring & 1)) / segments;
        return centre + Rotate(euler, {r.x * std::cos(lat) * std::cos(lon), r.y * std::sin(lat),
                                       r.z * std::cos(lat) * std::sin(lon)});
    };
    const Vector3 south = point(0, 0), north = point(rings, 0);
    // Each pole is a single point joined to its nearest ring by a fan; the bands between inner
    // rings get two triangles per segment. 8 segments and 5 rings give 64 triangles.
    for (int ring = 1; ring < rings; ++ring)
        for (int s = 0; s < segments; ++s) {
            if (ring == 1) OutwardTriangle(south, point(1, s), point(1, s + 1), colour, centre);
            if (ring == rings - 1) OutwardTriangle(north, point(ring, s), point(ring, s + 1), colour, centre);
            if (ring + 1 < rings) {
                OutwardTriangle(point(ring, s), point(ring + 1, s), point(ring + 1, s + 1), colour, centre);
                OutwardTriangle(point(ring, s), point(ring + 1, s + 1), point(ring, s + 1), colour, centre);
            }
        }
}

void MeshBuilder::Lumpy(const Vector3& centre, const Vector3& size, const Color& colour, float jitter,
                        std::uint64_t seed, int segments, int rings) {
    // Radial offsets per lattice point, shared by neighbouring faces so the surface stays closed.
    std::vector<float> push(static_cast<std::size_t>((rings + 1) * segments));
    RecipeRandom random(seed);
    for (float& p : push) p = 1.0f + jitter * random.Signed();
    const Vector3 r = size * 0.5f;
    auto point = [&](int ring, int s) {
        // Wraps the segment so that the last column reuses the first one's offset; otherwise the
        // seam would read an offset of the next ring and split open.
        s = ((s % segments) + segments) % segments;
        // All segments at a pole share one offset, or the pole would break up into points at
        // different heights.
        const int index = (ring == 0 || ring == rings) ? ring * segments : ring * segments + s;
        const float lat = Mathf::PI * ring / rings - Mathf::PI / 2;
        const float lon = 2.0f * Mathf::PI * (s + 0.5f * (ring & 1)) / segments;
        const float k = push[static_cast<std::size_t>(index)];
        return centre + Vector3{r.x * k * std::cos(lat) * std::cos(lon), r.y * k * std::sin(lat),
                                r.z * k * std::cos(lat) * std::sin(lon)};
    };
    for (int ring = 0; ring < rings; ++ring)
        for (int s = 0; s < segments; ++s) {
            OutwardTriangle(point(ring, s), point(ring + 1, s), point(ring + 1, s + 1), colour, centre);
            OutwardTriangle(point(ring, s), point(ring + 1, s + 1), point(ring, s + 1), colour, centre);
        }
}

void MeshBuilder::Append(const Mesh& mesh) {
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const auto a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
        const Color colour = mesh.colors.empty() ? Color{} : mesh.colors[a];
        const float saved = variation_;
        // Source colours are copied as they are, since their builder may have varied them already.
        // Zero also leaves the shading counter where it was.
        variation_ = 0;
        Triangle(mesh.positions[a], mesh.positions[b], mesh.positions[c], colour);
        variation_ = saved;
    }
}

Mesh MeshBuilder::Take() {
    Mesh out = std::move(mesh_);
    // Leaves an empty mesh under the same name, so building can go on; transform and variation
    // stay as they were.
    mesh_ = Mesh{};
    mesh_.name = out.name;
    return out;
}

} // namespace Platform
