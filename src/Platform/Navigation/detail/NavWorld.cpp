#include "Platform/Navigation/detail/NavWorld.h"

#include <DetourCommon.h>

#include <algorithm>
#include <cfloat>

namespace Platform::detail {
namespace {

constexpr int searchNodes = 16384;
constexpr int maxCorners = 1024;

const float* Raw(const Vector3& v) { return &v.x; }

} // namespace

NavWorld::NavWorld() : mesh_(dtAllocNavMesh()), query_(dtAllocNavMeshQuery()) {
    filter_.setIncludeFlags(1);
    filter_.setExcludeFlags(0);
}

NavWorld::~NavWorld() {
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
}

bool NavWorld::Load(NavMeshData data, std::string& error) {
    data_ = std::move(data);
    dtNavMeshParams params{};
    dtVcopy(params.orig, data_.origin);
    params.tileWidth = data_.tileWidth;
    params.tileHeight = data_.tileDepth;
    params.maxTiles = std::max(1, static_cast<int>(data_.tiles.size()));
    params.maxPolys = std::max(1, data_.maxPolysPerTile);
    if (dtStatusFailed(mesh_->init(&params))) {
        error = "too many tiles or polygons for one mesh; use a larger cellSize or tileSize";
        return false;
    }
    polygonCount_ = 0;
    for (NavTile& tile : data_.tiles) {
        // The mesh links its tiles in place inside these buffers, which data_ keeps alive.
        if (dtStatusFailed(mesh_->addTile(tile.data.data(), static_cast<int>(tile.data.size()), 0, 0, nullptr))) {
            error = "a tile of the mesh is not valid";
            return false;
        }
        polygonCount_ += reinterpret_cast<const dtMeshHeader*>(tile.data.data())->polyCount;
    }
    if (dtStatusFailed(query_->init(mesh_, searchNodes))) {
        error = "out of memory for path searches";
        return false;
    }
    return true;
}

bool NavWorld::Nearest(const Vector3& point, const Vector3& halfExtents, dtPolyRef& polygon, Vector3& onMesh) const {
    polygon = 0;
    float nearest[3];
    if (dtStatusFailed(query_->findNearestPoly(Raw(point), Raw(halfExtents), &filter_, &polygon, nearest)) || !polygon)
        return false;
    onMesh = {nearest[0], nearest[1], nearest[2]};
    return true;
}

bool NavWorld::Plan(dtPolyRef start, const Vector3& from, dtPolyRef goal, const Vector3& to, NavRoute& route) const {
    route.polygons.resize(maxRoutePolygons);
    int count = 0;
    const dtStatus status = query_->findPath(start, goal, Raw(from), Raw(to), &filter_, route.polygons.data(), &count,
                                             maxRoutePolygons);
    route.polygons.resize(static_cast<std::size_t>(std::max(count, 0)));
    if (dtStatusFailed(status) || count == 0) return false;
    route.endPolygon = route.polygons.back();
    route.partial = dtStatusDetail(status, DT_PARTIAL_RESULT) || route.endPolygon != goal;
    route.end = to;
    if (route.partial) {
        float closest[3];
        if (dtStatusSucceed(query_->closestPointOnPoly(route.endPolygon, Raw(to), closest, nullptr)))
            route.end = {closest[0], closest[1], closest[2]};
    }
    return true;
}

void NavWorld::Corners(const Vector3& from, const Vector3& to, const dtPolyRef* polygons, int count,
                       std::vector<Vector3>& corners) const {
    corners.clear();
    if (count <= 0) return;
    std::vector<float> points(static_cast<std::size_t>(maxCorners) * 3);
    int found = 0;
    query_->findStraightPath(Raw(from), Raw(to), polygons, count, points.data(), nullptr, nullptr, &found, maxCorners);
    for (int i = 0; i < found; ++i) corners.emplace_back(points[i * 3], points[i * 3 + 1], points[i * 3 + 2]);
}

bool NavWorld::Raycast(dtPolyRef start, const Vector3& from, const Vector3& to, Vector3& stop, Vector3& normal) const {
    dtPolyRef visited[256];
    dtRaycastHit hit{};
    hit.path = visited;
    hit.maxPath = 256;
    stop = to;
    normal = {0, 0, 0};
    if (dtStatusFailed(query_->raycast(start, Raw(from), Raw(to), &filter_, 0, &hit))) return false;
    const bool blocked = hit.t < 1.0f;
    if (blocked) {
        stop = from + (to - from) * hit.t;
        normal = {hit.hitNormal[0], hit.hitNormal[1], hit.hitNormal[2]};
        if (glm::dot(normal, to - from) > 0) normal = -normal;  // facing the caster, whatever the edge's winding
    }
    // The walk is flat; lift the stop point onto the surface of the last polygon it crossed.
    float height = 0;
    if (hit.pathCount > 0 && dtStatusSucceed(query_->getPolyHeight(visited[hit.pathCount - 1], Raw(stop), &height)))
        stop.y = height;
    return blocked;
}

} // namespace Platform::detail
