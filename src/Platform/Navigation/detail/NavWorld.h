#pragma once
// A loaded navigation mesh with its query object: nearest points, paths, corners and rays.
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <string>
#include <vector>

#include "Platform/Core/Math.h"
#include "Platform/Navigation/detail/NavMeshData.h"

namespace Platform::detail {

/// A path over the mesh: the polygons from start to end, and the point it ends at (the goal, or
/// the reachable point nearest to it when the goal cannot be reached).
struct NavRoute {
    std::vector<dtPolyRef> polygons;
    Vector3 end{0, 0, 0};
    dtPolyRef endPolygon = 0;
    bool partial = false;
};

class NavWorld {
public:
    NavWorld();
    ~NavWorld();
    NavWorld(const NavWorld&) = delete;
    NavWorld& operator=(const NavWorld&) = delete;

    /// Takes the tiles over (the mesh points into them). False with error when they do not fit.
    bool Load(NavMeshData data, std::string& error);
    std::uint64_t hash() const { return data_.hash; }
    int polygonCount() const { return polygonCount_; }
    int tileCount() const { return static_cast<int>(data_.tiles.size()); }

    dtNavMesh& mesh() { return *mesh_; }
    const dtNavMeshQuery& query() const { return *query_; }
    const dtQueryFilter& filter() const { return filter_; }

    /// The nearest point of the mesh within the box of halfExtents around point.
    bool Nearest(const Vector3& point, const Vector3& halfExtents, dtPolyRef& polygon, Vector3& onMesh) const;
    /// The path from a point on the start polygon to the goal on the end polygon.
    bool Plan(dtPolyRef start, const Vector3& from, dtPolyRef goal, const Vector3& to, NavRoute& route) const;
    /// The corner points of a polygon corridor, from `from` to `to`, both included.
    void Corners(const Vector3& from, const Vector3& to, const dtPolyRef* polygons, int count,
                 std::vector<Vector3>& corners) const;
    /// Walks a straight line over the surface; true when an edge stops it before `to`.
    bool Raycast(dtPolyRef start, const Vector3& from, const Vector3& to, Vector3& stop, Vector3& normal) const;

    static constexpr int maxRoutePolygons = 4096;

private:
    NavMeshData data_;
    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    dtQueryFilter filter_;
    int polygonCount_ = 0;
};

} // namespace Platform::detail
