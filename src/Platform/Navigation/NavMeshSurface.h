#pragma once
#include "Platform/Core/Component.h"

namespace Platform {

/// Marks the static geometry the navigation mesh is built from: the colliders on this object and
/// its children. Terrains and meshes are ground (walkable where flat enough); boxes, spheres and
/// capsules are obstacles (unless primitivesWalkable). Triggers, colliders under a Rigidbody and
/// objects carrying a NavMeshAgent (with their children) are left out: they move. The mesh is
/// built for one kind of agent, described here. Enabling or disabling a surface rebuilds the
/// mesh; moving its geometry later needs BuildNavMesh.
class NavMeshSurface final : public Component {
public:
    /// The agent the mesh is made for: it keeps agentRadius from walls and obstacles, needs
    /// agentHeight of headroom, walks slopes up to maxSlope degrees and steps up stepHeight metres.
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float maxSlope = 45.0f;
    float stepHeight = 0.4f;
    /// Metres across one voxel of the build: smaller follows the geometry closer and builds slower.
    float cellSize = 0.25f;
    /// Voxels along the side of one tile; tiles are built in parallel.
    int tileSize = 256;
    /// Layers whose colliders count (a bit mask, every layer to start with).
    int layerMask = -1;
    /// Boxes, spheres and capsules are ground too (their tops walkable), not only obstacles.
    bool primitivesWalkable = false;

    void Bind(Binder& binder) override;
    void OnEnable() override;
    void OnDisable() override;

    /// Builds the navigation mesh again now (after moving or changing the geometry).
    void BuildNavMesh();
};

} // namespace Platform
