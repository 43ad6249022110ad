#pragma once
#include <btBulletDynamicsCommon.h>

#include <vector>

namespace Platform::detail {

/// Where a ray met a height field, in the field's own frame.
struct HeightFieldHit {
    btScalar fraction = 1;      ///< along the ray, 0 at its start, 1 at its end
    btVector3 normal{0, 1, 0};  ///< the triangle's normal, turned towards the ray's start (not unit length)
    int cellX = 0, cellZ = 0;   ///< the cell it is in
    bool secondTriangle = false;
};

/// The ray walk over a whole terrain's height field: the cells the ray crosses, nearest first, through
/// a hierarchy of ever smaller blocks of cells, so that stretches wholly above (or below) the ground
/// are passed a block at a time, and the two triangles of each cell the ray may cross tested as the
/// physics library tests them. It answers what the library's own height-field ray answers over the
/// same samples (the same triangles, split along the same diagonal, the same hit fraction and normal
/// up to rounding), at a cost that grows with the blocks the ray crosses near the ground.
///
/// Sample (x, z) stands at (x * scale.x, height * scale.y, z * scale.z) in the field's frame; the
/// heights are width x length samples, row by row along z.
class HeightFieldRay {
public:
    HeightFieldRay(const float* heights, int width, int length, const btVector3& scale);

    /// The nearest crossing of the segment from -> to (the field's frame) before maxFraction.
    bool Cast(const btVector3& from, const btVector3& to, btScalar maxFraction, HeightFieldHit& hit) const;

private:
    struct Segment;
    /// One level of the hierarchy: blocks of `size` cells with the lowest and highest height in each.
    struct Level {
        int size = 1;
        int countX = 0, countZ = 0;
        std::vector<float> low, high;
    };

    btVector3 Vertex(int x, int z) const;
    void WalkLevel(const Segment& ray, std::size_t level, int minX, int maxX, int minZ, int maxZ, btScalar enter,
                   btScalar leave, HeightFieldHit& hit, bool& found) const;
    bool TestCell(const Segment& ray, int x, int z, HeightFieldHit& hit) const;
    static bool TestTriangle(const Segment& ray, const btVector3& a, const btVector3& b, const btVector3& c,
                             HeightFieldHit& hit);
    static bool Passes(const Segment& ray, btScalar enter, btScalar leave, float low, float high);

    int width_, cellsX_, cellsZ_;
    btVector3 scale_;
    std::vector<float> y_;      ///< each sample's height in the field's frame
    std::vector<Level> levels_;  ///< coarsest first; the last is the cells themselves
};

} // namespace Platform::detail
