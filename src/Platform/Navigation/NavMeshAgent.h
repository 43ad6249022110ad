#pragma once
#include <cstdint>

#include "Platform/Core/Component.h"
#include "Platform/Core/Math.h"
#include "Platform/Navigation/Navigation.h"

namespace Platform {

/// Walks its object over the navigation mesh to a destination, round obstacles and other agents,
/// at `speed` metres per second of game time (slow motion slows it, a time scale of 0 holds it),
/// turning it to face where it goes. When enabled it takes its place on the mesh near its
/// object; an agent placed off the mesh says so in the log once, and stays put.
class NavMeshAgent final : public Component {
public:
    /// Top speed, metres per second; a change takes effect at once.
    float speed = 3.5f;
    /// Degrees per second it turns its object towards where it is going.
    float angularSpeed = 120.0f;
    /// Metres per second squared, to speed up and to slow down.
    float acceleration = 8.0f;
    /// It stops once this close to the destination (along the path).
    float stoppingDistance = 0.0f;
    /// Its size, for keeping clear of other agents.
    float radius = 0.5f;
    float height = 2.0f;
    /// Slows down before the destination; without it the agent stops dead on arrival.
    bool autoBraking = true;
    /// Moves the object with the agent; without it the agent moves alone (see nextPosition).
    bool updatePosition = true;
    /// Turns the object to face where it goes.
    bool updateRotation = true;
    /// Holds the agent where it is, keeping its path; clearing it walks on.
    bool isStopped = false;

    void Bind(Binder& binder) override;
    void OnEnable() override;
    void OnDisable() override;

    /// Heads for the point of the mesh nearest to target. False when the agent is not on the
    /// mesh or target is nowhere near it; an unreachable target gives a partial path.
    bool SetDestination(const Vector3& target);
    /// Heads for the object's position (scene-wired calls and scripts name an object).
    bool SetDestination(GameObject* target);
    /// The point it is heading for (on the mesh); where it stands when it has no path.
    Vector3 destination() const;
    void Stop() { isStopped = true; }
    void Resume() { isStopped = false; }
    /// Forgets the path: the agent slows to a stand.
    void ResetPath();
    /// Places the agent at the point of the mesh nearest to position, without a path. False
    /// (and nothing moved) when position is not near the mesh.
    bool Warp(const Vector3& position);
    bool Warp(GameObject* target);

    bool hasPath() const { return hasPath_; }
    /// Paths are found when asked for, so none is ever waiting.
    bool pathPending() const { return false; }
    NavMeshPathStatus pathStatus() const { return status_; }
    /// Metres along the path to its end; 0 without a path.
    float remainingDistance() const;
    Vector3 velocity() const;
    /// The agent's own position on the mesh (where the object is, while updatePosition is set).
    Vector3 nextPosition() const;
    bool isOnNavMesh() const { return crowdIndex_ >= 0; }
    /// Whether the agent has come within stoppingDistance of the end of its path.
    bool arrived() const { return arrived_; }

    // ---- driven by Navigation ----
    /// Takes a place on the current mesh, or says that it has none.
    void Place();
    /// Gives up its place in the crowd.
    void Leave();
    /// The crowd went away: the agent is off the mesh until the next Place.
    void Detach() { crowdIndex_ = -1; }
    void BeforeCrowdStep();
    void AfterCrowdStep(float deltaTime);

private:
    bool PlaceAt(const Vector3& position);
    bool PlanTo(const Vector3& target);
    void WalkOrHalt();
    void Turn(const Vector3& heading, float deltaTime);
    void SendTuning();

    /// The sizes and speeds last handed to the crowd, to notice changes.
    struct Tuning {
        float radius = -1, height = -1, speed = -1, acceleration = -1;
        bool avoid = true;
        bool operator==(const Tuning&) const = default;
    };

    int crowdIndex_ = -1;
    bool hasPath_ = false;
    bool arrived_ = false;
    bool walking_ = false;        // the crowd is steering it along its path
    bool loggedOffMesh_ = false;  // since it was last enabled
    NavMeshPathStatus status_ = NavMeshPathStatus::PathInvalid;
    Vector3 requested_{0, 0, 0};  // the target as asked for
    Vector3 destination_{0, 0, 0};
    std::uint64_t goal_ = 0;      // the mesh polygon the path is meant to end on
    Vector3 lastWritten_{0, 0, 0};  // where it last put its object
    Vector3 lastTried_{0, 0, 0};    // where it last failed to find the mesh
    Tuning sent_;
    bool finalApproach_ = false;    // close to the goal: heading straight for it
    // What Bind shows of the state, refreshed on each Bind.
    bool hasPathView_ = false, onMeshView_ = false;
    float remainingView_ = 0;
    Vector3 destinationView_{0, 0, 0}, velocityView_{0, 0, 0};
    NavMeshPathStatus statusView_ = NavMeshPathStatus::PathInvalid;
};

} // namespace Platform
