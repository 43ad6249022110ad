#pragma once
// Navigation as game code sees it: the mesh that agents walk on, built from the static geometry
// that NavMeshSurface components mark, path queries over it, and the agents themselves
// (NavMeshAgent.h). The system is the engine's own: Engine::Current().System<Navigation>().
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Core/Binder.h"
#include "Platform/Core/EngineSystem.h"
#include "Platform/Core/Event.h"
#include "Platform/Core/Math.h"

namespace Platform {

class NavMeshAgent;
class NavMeshSurface;
class Scene;

namespace detail {
class NavCrowd;
class NavInput;
class NavWorld;
struct NavSettings;
} // namespace detail

/// How far a path gets.
enum class NavMeshPathStatus {
    PathComplete,  ///< it reaches the destination
    PathPartial,   ///< it ends at the reachable point nearest to the destination
    PathInvalid,   ///< there is none
};

/// A path over the mesh, as corner points from start to end.
struct NavMeshPath {
    std::vector<Vector3> corners;
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;

    void Clear() {
        corners.clear();
        status = NavMeshPathStatus::PathInvalid;
    }
    /// Metres along the corners.
    float Length() const;
};

/// Where a sample or a ray met the mesh.
struct NavMeshHit {
    Vector3 position{0, 0, 0};
    /// Up for a sample; for a ray stopped by an edge, the edge's normal (pointing back at the ray).
    Vector3 normal{0, 0, 0};
    float distance = std::numeric_limits<float>::infinity();
    bool hit = false;
};

/// The engine's navigation. It builds the mesh when a scene goes live, whenever a surface comes
/// or goes, and on request (Build); the mesh is tiled and built on several threads, and kept on
/// disk under the data folder (navcache/) by a hash of its geometry and settings, so loading the
/// same level again reads it. Agents are stepped once a frame with game time after the routines.
class Navigation final : public EngineSystem {
public:
    Navigation();
    ~Navigation() override;
    /// The engine's navigation, made on first use.
    static Navigation& Get() { return current_ ? *current_ : Make(); }

    // ---- the mesh ----
    /// Builds the mesh now from the active surfaces (a mesh already built from the same input is
    /// kept; one in the disk cache is read).
    void Build();
    /// The mesh is out of date: the next query, agent or frame builds it again.
    void MarkDirty() { dirty_ = true; }
    bool hasMesh() const;

    /// What the last build did, for tests, benchmarks and the log.
    struct BuildReport {
        bool fromCache = false;  ///< read from the disk cache instead of built
        bool reused = false;     ///< the mesh in use already matched the input
        int tiles = 0;
        int polygons = 0;
        int threads = 0;         ///< worker threads of the build (0 when nothing was built)
        double seconds = 0;      ///< wall time of the whole build, gathering included
        std::uint64_t hash = 0;  ///< of the geometry and settings
        std::string error;       ///< why there is no mesh, or what was skipped
    };
    const BuildReport& lastBuild() const { return lastBuild_; }
    /// Threads a build may use; 0 (the default) means one per core.
    void SetBuildThreads(int threads) { buildThreads_ = threads < 0 ? 0 : threads; }
    int buildThreads() const { return buildThreads_; }

    // ---- queries ----
    /// The path between two points near the mesh. False (and an invalid path) when either end
    /// is off the mesh; a destination that cannot be reached gives a partial path.
    bool CalculatePath(const Vector3& from, const Vector3& to, NavMeshPath& path);
    /// The nearest point of the mesh within maxDistance of position.
    bool SamplePosition(const Vector3& position, NavMeshHit& hit, float maxDistance);
    /// Walks a straight line over the mesh from `from` (which must be near it) towards `to`:
    /// true when an edge of the mesh stops it, with the stop point in hit.
    bool Raycast(const Vector3& from, const Vector3& to, NavMeshHit& hit);

    // ---- frame hooks ----
    void BeginFrame() override;
    void AfterUpdate() override;
    void SceneUnloading(Scene& scene) override;

    // ---- kept by the agents ----
    void AddAgent(NavMeshAgent& agent);
    void RemoveAgent(NavMeshAgent& agent);
    /// Builds the mesh when it is out of date.
    void Refresh();
    /// The mesh in use (nullptr without one), as it stands: no build.
    detail::NavWorld* world();
    detail::NavCrowd* crowd() { return crowd_.get(); }
    /// The box searched for the mesh around a destination or a path's ends.
    Vector3 searchExtents() const;

private:
    static Navigation& Make();
    void EnsureBuilt();
    void LoadOrBuild(const detail::NavInput& input, BuildReport& report);
    void RebuildCrowd(int capacity);
    void ReplaceAgents();

    std::unique_ptr<detail::NavWorld> world_;
    std::unique_ptr<detail::NavCrowd> crowd_;
    std::unique_ptr<detail::NavSettings> settings_;  // of the mesh in use
    std::vector<NavMeshAgent*> agents_;
    std::vector<NavMeshAgent*> stepping_;  ///< the agents of the crowd step under way, kept to allocate nothing
    BuildReport lastBuild_;
    int buildThreads_ = 0;
    bool dirty_ = true;
    bool building_ = false;
    ScopedConnection sceneLoaded_;
    static inline Navigation* current_ = nullptr;
};

} // namespace Platform

SNIPER_ENUM_NAMES(Platform::NavMeshPathStatus, {"PathComplete", Platform::NavMeshPathStatus::PathComplete},
                  {"PathPartial", Platform::NavMeshPathStatus::PathPartial},
                  {"PathInvalid", Platform::NavMeshPathStatus::PathInvalid});
