#pragma once
// The agents walking on a mesh: a detour crowd that steers them along their corridors, keeps
// them apart and moves them over the surface, stepped once a frame with game time.
#include <DetourCrowd.h>

#include <vector>

#include "Platform/Core/Math.h"
#include "Platform/Navigation/detail/NavWorld.h"

namespace Platform::detail {

struct NavAgentParams {
    float radius = 0.5f;
    float height = 2.0f;
    float speed = 3.5f;
    float acceleration = 8.0f;
    /// Steers round other agents and walls; off for the last steps to a goal, which may lie
    /// right on the edge of the mesh where the walls would keep the agent from it.
    bool avoid = true;
    bool operator==(const NavAgentParams&) const = default;
};

class NavCrowd {
public:
    NavCrowd(NavWorld& world, int capacity);
    ~NavCrowd();
    NavCrowd(const NavCrowd&) = delete;
    NavCrowd& operator=(const NavCrowd&) = delete;

    int capacity() const { return capacity_; }
    int size() const { return size_; }
    /// Adds an agent standing at a point on the mesh; -1 when the crowd is full.
    int Add(const Vector3& position, const NavAgentParams& params);
    void Remove(int agent);
    void SetParams(int agent, const NavAgentParams& params);

    /// Sends the agent along a route planned from where it stands. goal is the polygon it is
    /// really going to: when the route is longer than a corridor holds, the crowd plans the rest
    /// on the way.
    void Follow(int agent, const NavRoute& route, dtPolyRef goal);
    /// Lets the agent slow down to a stand (at its acceleration), keeping its place on the mesh.
    void Halt(int agent);
    /// Stands the agent still at once.
    void Freeze(int agent);

    void Update(float deltaTime);

    Vector3 Position(int agent) const;
    Vector3 Velocity(int agent) const;
    dtPolyRef Polygon(int agent) const;
    const dtPathCorridor& Corridor(int agent) const;
    /// The crowd gave up on the agent's path (its own replanning found none).
    bool Lost(int agent) const;
    /// Distance along the steering corners to the end of the corridor, when that end is in sight
    /// and lies on goal (not just the end of a corridor that stops short).
    bool DistanceToEnd(int agent, dtPolyRef goal, float& distance) const;

    /// Polygons a corridor can hold.
    static constexpr int corridorPolygons = 256;

private:
    NavWorld& world_;
    dtCrowd* crowd_;
    int capacity_;
    int size_ = 0;
};

} // namespace Platform::detail
