#pragma once
#include <btBulletDynamicsCommon.h>

#include <vector>

namespace Platform::detail {

/// Where a ray met a height field, in the field's own frame.
struct HeightFieldHit {
    btScalar fraction = 1;          ///< along the ray, 0 at its start, 1 at its end
    btVector3 normal{0, 1, 0};      ///< the triangle's normal, turned towards the ray's start (not unit length)
    int part = 0;                   ///< the physics library's numbering of the triangle: 2 x column (+1)...
    int triangle = 0;               ///< ...and the row
};

/// The ray walk over one terrain tile: the cells the ray crosses, nearest first, in blocks of
/// cells first so that stretches wholly above (or below) the ground are passed in one step, and the
/// two triangles of each cell the ray may cross tested as the physics library tests them. It
/// answers what the library's own height-field ray answers (the same triangles, split along the
/// same diagonal, the same hit fraction and normal), at a cost that grows with the blocks crossed.
///
/// The field is laid out as the library lays it out: samples of width x length, row by row along
/// z, centred on its box (x from -cells/2 to +cells/2 cells, y about the middle of lo and hi),
/// scaled by scale.
class HeightFieldRay {
public:
    HeightFieldRay(const float* heights, int width, int length, float lo, float hi, const btVector3& scale);

    /// The nearest crossing of the segment from -> to (the field's frame) before maxFraction.
    bool Cast(const btVector3& from, const btVector3& to, btScalar maxFraction, HeightFieldHit& hit) const;

private:
    static constexpr int blockCells = 8;

    struct Segment;

    btVector3 Vertex(int x, int z) const;
    bool CastInBlock(const Segment& ray, int blockX, int blockZ, btScalar enter, btScalar leave, HeightFieldHit& hit) const;
    bool TestCell(const Segment& ray, int x, int z, HeightFieldHit& hit) const;
    bool TestTriangle(const Segment& ray, const btVector3& a, const btVector3& b, const btVector3& c, int part,
                      int triangle, HeightFieldHit& hit) const;
    static bool Passes(const Segment& ray, btScalar enter, btScalar leave, float low, float high);

    int cellsX_, cellsZ_;
    int blocksX_, blocksZ_;
    btVector3 scale_;
    std::vector<float> y_;  ///< each sample's local height, as the library places it
    /// Lowest and highest local height in each cell and in each block of cells.
    std::vector<float> cellLow_, cellHigh_, blockLow_, blockHigh_;
};

} // namespace Platform::detail
