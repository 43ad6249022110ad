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

/// The ray's course over the grid: its grid coordinates (cells from the field's corner) at fraction
/// 0, their change over the whole ray, and the inverse of that change (infinite along an axis it
/// does not move on), worked out once a ray so that walking a block divides nothing.
struct GridCourse {
    btScalar u, w, du, dw, inverseU, inverseW;
};

/// Walks the blocks of `size` cells that the ray crosses, in order, from fraction begin to end,
/// calling visit(x, z, enter, leave) for each; stops once a block begins beyond limit (the nearest
/// hit so far, which visit may lower) or leaves [minX, maxX] x [minZ, maxZ].
template <class Visit>
void WalkGrid(const GridCourse& ray, btScalar size, int minX, int maxX, int minZ, int maxZ, btScalar begin,
              btScalar end, const btScalar& limit, Visit&& visit) {
    const btScalar inverseSize = 1 / size;
    int x = std::clamp(static_cast<int>(std::floor((ray.u + ray.du * begin) * inverseSize)), minX, maxX);
    int z = std::clamp(static_cast<int>(std::floor((ray.w + ray.dw * begin) * inverseSize)), minZ, maxZ);
    const int stepX = ray.du > 0 ? 1 : -1, stepZ = ray.dw > 0 ? 1 : -1;
    const btScalar deltaX = ray.du != 0 ? size * std::abs(ray.inverseU) : never;
    const btScalar deltaZ = ray.dw != 0 ? size * std::abs(ray.inverseW) : never;
    btScalar nextX = ray.du != 0 ? ((x + (ray.du > 0)) * size - ray.u) * ray.inverseU : never;
    btScalar nextZ = ray.dw != 0 ? ((z + (ray.dw > 0)) * size - ray.w) * ray.inverseW : never;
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
    GridCourse course;
    btScalar y, dy;  // height at fraction 0 and its change
};

HeightFieldRay::HeightFieldRay(const float* heights, int width, int length, const btVector3& scale)
    : width_(width), cellsX_(width - 1), cellsZ_(length - 1), scale_(scale) {
    y_.resize(static_cast<std::size_t>(width) * length);
    for (std::size_t i = 0; i < y_.size(); ++i) y_[i] = heights[i] * scale.y();
    Level cells{1, cellsX_, cellsZ_, {}, {}};
    cells.low.resize(static_cast<std::size_t>(cellsX_) * cellsZ_);
    cells.high.resize(cells.low.size());
    for (int z = 0; z < cellsZ_; ++z)
        for (int x = 0; x < cellsX_; ++x) {
            const float corners[4] = {y_[z * width + x], y_[z * width + x + 1], y_[(z + 1) * width + x],
                                      y_[(z + 1) * width + x + 1]};
            const auto [low, high] = std::minmax_element(corners, corners + 4);
            cells.low[static_cast<std::size_t>(z) * cellsX_ + x] = *low;
            cells.high[static_cast<std::size_t>(z) * cellsX_ + x] = *high;
        }
    levels_.push_back(std::move(cells));
    // Coarser levels, each grouping blocksPerSide x blocksPerSide blocks of the one below, while
    // there is more than one block to group.
    constexpr int blocksPerSide = 8;
    while (levels_.front().countX > 1 || levels_.front().countZ > 1) {
        const Level& fine = levels_.front();
        Level coarse{fine.size * blocksPerSide, (fine.countX + blocksPerSide - 1) / blocksPerSide,
                     (fine.countZ + blocksPerSide - 1) / blocksPerSide, {}, {}};
        coarse.low.assign(static_cast<std::size_t>(coarse.countX) * coarse.countZ, std::numeric_limits<float>::max());
        coarse.high.assign(coarse.low.size(), std::numeric_limits<float>::lowest());
        for (int z = 0; z < fine.countZ; ++z)
            for (int x = 0; x < fine.countX; ++x) {
                const std::size_t from = static_cast<std::size_t>(z) * fine.countX + x;
                const std::size_t to = static_cast<std::size_t>(z / blocksPerSide) * coarse.countX + x / blocksPerSide;
                coarse.low[to] = std::min(coarse.low[to], fine.low[from]);
                coarse.high[to] = std::max(coarse.high[to], fine.high[from]);
            }
        levels_.insert(levels_.begin(), std::move(coarse));
    }
}

btVector3 HeightFieldRay::Vertex(int x, int z) const {
    return btVector3(x * scale_.x(), y_[z * width_ + x], z * scale_.z());
}

bool HeightFieldRay::Cast(const btVector3& from, const btVector3& to, btScalar maxFraction, HeightFieldHit& hit) const {
    const btScalar du = (to.x() - from.x()) / scale_.x(), dw = (to.z() - from.z()) / scale_.z();
    const GridCourse course{from.x() / scale_.x(), from.z() / scale_.z(), du, dw, du != 0 ? 1 / du : never,
                            dw != 0 ? 1 / dw : never};
    const Segment ray{from, to, course, from.y(), to.y() - from.y()};
    btScalar enter = 0, leave = std::min<btScalar>(maxFraction, 1);
    if (!ClipAxis(course.u, course.du, cellsX_, enter, leave) || !ClipAxis(course.w, course.dw, cellsZ_, enter, leave))
        return false;
    hit.fraction = maxFraction;
    bool found = false;
    const Level& top = levels_.front();
    WalkLevel(ray, 0, 0, top.countX - 1, 0, top.countZ - 1, enter, leave, hit, found);
    return found;
}

void HeightFieldRay::WalkLevel(const Segment& ray, std::size_t level, int minX, int maxX, int minZ, int maxZ,
                               btScalar enter, btScalar leave, HeightFieldHit& hit, bool& found) const {
    const Level& blocks = levels_[level];
    const bool cells = level + 1 == levels_.size();
    WalkGrid(ray.course, static_cast<btScalar>(blocks.size), minX, maxX, minZ, maxZ, enter, leave, hit.fraction,
             [&](int x, int z, btScalar blockEnter, btScalar blockLeave) {
                 const std::size_t block = static_cast<std::size_t>(z) * blocks.countX + x;
                 if (!Passes(ray, blockEnter, blockLeave, blocks.low[block], blocks.high[block])) return;
                 if (cells) {
                     found |= TestCell(ray, x, z, hit);
                     return;
                 }
                 const Level& finer = levels_[level + 1];
                 const int ratio = blocks.size / finer.size;
                 WalkLevel(ray, level + 1, x * ratio, std::min(finer.countX, (x + 1) * ratio) - 1, z * ratio,
                           std::min(finer.countZ, (z + 1) * ratio) - 1, blockEnter, blockLeave, hit, found);
             });
}

bool HeightFieldRay::Passes(const Segment& ray, btScalar enter, btScalar leave, float low, float high) {
    const btScalar a = ray.y + ray.dy * enter, b = ray.y + ray.dy * leave;
    return std::min(a, b) <= high + heightSlack && std::max(a, b) >= low - heightSlack;
}

// The cell's quad is split along the diagonal from (x + 1, z) to (x, z + 1), as the library splits it.
bool HeightFieldRay::TestCell(const Segment& ray, int x, int z, HeightFieldHit& hit) const {
    const btVector3 corner = Vertex(x, z), right = Vertex(x + 1, z), ahead = Vertex(x, z + 1), far = Vertex(x + 1, z + 1);
    bool found = false;
    if (TestTriangle(ray, corner, ahead, right, hit)) {
        hit.secondTriangle = false;
        found = true;
    }
    if (TestTriangle(ray, right, ahead, far, hit)) {
        hit.secondTriangle = true;
        found = true;
    }
    if (found) {
        hit.cellX = x;
        hit.cellZ = z;
    }
    return found;
}

// The library's ray-triangle test, step for step, so that both walks report the same fraction and
// normal: a crossing of the triangle's plane, kept when inside its edges (with a small tolerance),
// the normal turned towards the ray's start.
bool HeightFieldRay::TestTriangle(const Segment& ray, const btVector3& a, const btVector3& b, const btVector3& c,
                                  HeightFieldHit& hit) {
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
    return true;
}

} // namespace Platform::detail
