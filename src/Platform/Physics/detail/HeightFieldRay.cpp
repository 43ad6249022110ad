#include "Platform/Physics/detail/HeightFieldRay.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Platform::detail {
namespace {

/// A ray passing this close above or below a cell's or block's heights still has its triangles
/// tested (metres): the triangle test accepts hits a hair outside its edges.
constexpr float heightSlack = 1e-3f;
constexpr btScalar never = std::numeric_limits<btScalar>::infinity();

/// Walks the cells of a grid that the ray crosses, in order, from fraction begin to end, calling
/// visit(x, z, enter, leave) for each; stops once a cell begins beyond limit (the nearest hit so
/// far, which visit may lower). u, w are the ray's grid coordinates at fraction 0 and du, dw their
/// change over the whole ray, in units of `size`; cells outside [minX, maxX] x [minZ, maxZ] end it.
template <class Visit>
void WalkGrid(btScalar u, btScalar w, btScalar du, btScalar dw, btScalar size, int minX, int maxX, int minZ, int maxZ,
              btScalar begin, btScalar end, const btScalar& limit, Visit&& visit) {
    const btScalar startU = (u + du * begin) / size, startW = (w + dw * begin) / size;
    int x = std::clamp(static_cast<int>(std::floor(startU)), minX, maxX);
    int z = std::clamp(static_cast<int>(std::floor(startW)), minZ, maxZ);
    const int stepX = du > 0 ? 1 : -1, stepZ = dw > 0 ? 1 : -1;
    const btScalar deltaX = du != 0 ? size / std::abs(du) : never;
    const btScalar deltaZ = dw != 0 ? size / std::abs(dw) : never;
    btScalar nextX = du != 0 ? ((x + (du > 0)) * size - u) / du : never;
    btScalar nextZ = dw != 0 ? ((z + (dw > 0)) * size - w) / dw : never;
    btScalar enter = begin;
    while (enter <= std::min(end, limit)) {
        const btScalar leave = std::min({nextX, nextZ, end});
        visit(x, z, enter, leave);
        if (leave >= end) return;
        if (nextX < nextZ) {
            x += stepX;
            nextX += deltaX;
            if (x < minX || x > maxX) return;
        } else {
            z += stepZ;
            nextZ += deltaZ;
            if (z < minZ || z > maxZ) return;
        }
        enter = leave;
    }
}

/// Where the segment is inside [0, extent] along one grid axis, as fractions.
bool ClipAxis(btScalar start, btScalar change, btScalar extent, btScalar& enter, btScalar& leave) {
    if (change == 0) return start >= 0 && start <= extent;
    btScalar a = (0 - start) / change, b = (extent - start) / change;
    if (a > b) std::swap(a, b);
    enter = std::max(enter, a);
    leave = std::min(leave, b);
    return enter <= leave;
}

} // namespace

/// The ray in the field's frame and in grid units (cells along x and z from the field's corner).
struct HeightFieldRay::Segment {
    btVector3 from, to;
    btScalar u, w, du, dw;  // grid position at fraction 0 and its change over the ray
    btScalar y, dy;         // height at fraction 0 and its change
};

HeightFieldRay::HeightFieldRay(const float* heights, int width, int length, float lo, float hi, const btVector3& scale)
    : cellsX_(width - 1), cellsZ_(length - 1), blocksX_((width - 2) / blockCells + 1),
      blocksZ_((length - 2) / blockCells + 1), scale_(scale) {
    const float middle = (lo + hi) * 0.5f;
    y_.resize(static_cast<std::size_t>(width) * length);
    for (std::size_t i = 0; i < y_.size(); ++i) y_[i] = (heights[i] - middle) * scale.y();
    cellLow_.assign(static_cast<std::size_t>(cellsX_) * cellsZ_, 0);
    cellHigh_.assign(cellLow_.size(), 0);
    blockLow_.assign(static_cast<std::size_t>(blocksX_) * blocksZ_, std::numeric_limits<float>::max());
    blockHigh_.assign(blockLow_.size(), std::numeric_limits<float>::lowest());
    for (int z = 0; z < cellsZ_; ++z)
        for (int x = 0; x < cellsX_; ++x) {
            const float corners[4] = {y_[z * width + x], y_[z * width + x + 1], y_[(z + 1) * width + x],
                                      y_[(z + 1) * width + x + 1]};
            const auto [low, high] = std::minmax_element(corners, corners + 4);
            const std::size_t cell = static_cast<std::size_t>(z) * cellsX_ + x;
            cellLow_[cell] = *low;
            cellHigh_[cell] = *high;
            const std::size_t block = static_cast<std::size_t>(z / blockCells) * blocksX_ + x / blockCells;
            blockLow_[block] = std::min(blockLow_[block], *low);
            blockHigh_[block] = std::max(blockHigh_[block], *high);
        }
}

btVector3 HeightFieldRay::Vertex(int x, int z) const {
    return btVector3((x - cellsX_ * 0.5f) * scale_.x(), y_[z * (cellsX_ + 1) + x], (z - cellsZ_ * 0.5f) * scale_.z());
}

bool HeightFieldRay::Cast(const btVector3& from, const btVector3& to, btScalar maxFraction, HeightFieldHit& hit) const {
    Segment ray{from, to, from.x() / scale_.x() + cellsX_ * 0.5f, from.z() / scale_.z() + cellsZ_ * 0.5f,
                (to.x() - from.x()) / scale_.x(), (to.z() - from.z()) / scale_.z(), from.y(), to.y() - from.y()};
    btScalar enter = 0, leave = std::min<btScalar>(maxFraction, 1);
    if (!ClipAxis(ray.u, ray.du, cellsX_, enter, leave) || !ClipAxis(ray.w, ray.dw, cellsZ_, enter, leave)) return false;
    hit.fraction = maxFraction;
    bool found = false;
    WalkGrid(ray.u, ray.w, ray.du, ray.dw, blockCells, 0, blocksX_ - 1, 0, blocksZ_ - 1, enter, leave, hit.fraction,
             [&](int x, int z, btScalar blockEnter, btScalar blockLeave) {
                 const std::size_t block = static_cast<std::size_t>(z) * blocksX_ + x;
                 if (Passes(ray, blockEnter, blockLeave, blockLow_[block], blockHigh_[block]))
                     found |= CastInBlock(ray, x, z, blockEnter, blockLeave, hit);
             });
    return found;
}

bool HeightFieldRay::CastInBlock(const Segment& ray, int blockX, int blockZ, btScalar enter, btScalar leave,
                                 HeightFieldHit& hit) const {
    bool found = false;
    const int minX = blockX * blockCells, maxX = std::min(cellsX_, minX + blockCells) - 1;
    const int minZ = blockZ * blockCells, maxZ = std::min(cellsZ_, minZ + blockCells) - 1;
    WalkGrid(ray.u, ray.w, ray.du, ray.dw, 1, minX, maxX, minZ, maxZ, enter, leave, hit.fraction,
             [&](int x, int z, btScalar cellEnter, btScalar cellLeave) {
                 const std::size_t cell = static_cast<std::size_t>(z) * cellsX_ + x;
                 if (Passes(ray, cellEnter, cellLeave, cellLow_[cell], cellHigh_[cell])) found |= TestCell(ray, x, z, hit);
             });
    return found;
}

bool HeightFieldRay::Passes(const Segment& ray, btScalar enter, btScalar leave, float low, float high) {
    const btScalar a = ray.y + ray.dy * enter, b = ray.y + ray.dy * leave;
    return std::min(a, b) <= high + heightSlack && std::max(a, b) >= low - heightSlack;
}

// The cell's quad is split along the diagonal from (x + 1, z) to (x, z + 1), as the library splits it.
bool HeightFieldRay::TestCell(const Segment& ray, int x, int z, HeightFieldHit& hit) const {
    const btVector3 corner = Vertex(x, z), right = Vertex(x + 1, z), ahead = Vertex(x, z + 1), far = Vertex(x + 1, z + 1);
    const bool first = TestTriangle(ray, corner, ahead, right, 2 * x, z, hit);
    const bool second = TestTriangle(ray, right, ahead, far, 2 * x + 1, z, hit);
    return first || second;
}

// The library's ray-triangle test, step for step, so that both walks report the same fraction and
// normal: a crossing of the triangle's plane, kept when inside its edges (with a small tolerance),
// the normal turned towards the ray's start.
bool HeightFieldRay::TestTriangle(const Segment& ray, const btVector3& a, const btVector3& b, const btVector3& c,
                                  int part, int triangle, HeightFieldHit& hit) const {
    const btVector3 normal = (b - a).cross(c - a);
    const btScalar plane = a.dot(normal);
    const btScalar distanceFrom = normal.dot(ray.from) - plane;
    const btScalar distanceTo = normal.dot(ray.to) - plane;
    if (distanceFrom * distanceTo >= 0) return false;
    const btScalar fraction = distanceFrom / (distanceFrom - distanceTo);
    if (!(fraction < hit.fraction)) return false;
    const btScalar tolerance = normal.length2() * btScalar(-0.0001);
    btVector3 point;
    point.setInterpolate3(ray.from, ray.to, fraction);
    const btVector3 toA = a - point, toB = b - point, toC = c - point;
    if (toA.cross(toB).dot(normal) < tolerance || toB.cross(toC).dot(normal) < tolerance ||
        toC.cross(toA).dot(normal) < tolerance)
        return false;
    hit.fraction = fraction;
    hit.normal = distanceFrom > 0 ? normal : -normal;
    hit.part = part;
    hit.triangle = triangle;
    return true;
}

} // namespace Platform::detail
