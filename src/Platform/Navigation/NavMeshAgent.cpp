#include "Platform/Navigation/NavMeshAgent.h"

#include <algorithm>
#include <cmath>

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Transform.h"
#include "Platform/Navigation/detail/NavCrowd.h"
#include "Platform/Navigation/detail/NavWorld.h"

namespace Platform {

SNIPER_COMPONENT(NavMeshAgent);

namespace {

/// Closer than this to the end counts as there, whatever the stopping distance: the crowd eases
/// in on the goal and would otherwise take ever longer over the last centimetres.
constexpr float arrivalTolerance = 0.05f;
/// A transform this far from where the agent last put it was moved by someone else.
constexpr float movedTolerance = 1e-3f;

} // namespace

void NavMeshAgent::Bind(Binder& binder) {
    hasPathView_ = hasPath();
    onMeshView_ = isOnNavMesh();
    remainingView_ = remainingDistance();
    destinationView_ = destination();
    velocityView_ = velocity();
    statusView_ = pathStatus();
    binder("speed", speed)("angularSpeed", angularSpeed)("acceleration", acceleration)(
        "stoppingDistance", stoppingDistance)("radius", radius)("height", height)("autoBraking", autoBraking)(
        "updatePosition", updatePosition)("updateRotation", updateRotation)("isStopped", isStopped);
    // For reading (scripts, tests); writing them changes nothing.
    binder("hasPath", hasPathView_)("isOnNavMesh", onMeshView_)("remainingDistance", remainingView_)(
        "destination", destinationView_)("velocity", velocityView_)("pathStatus", statusView_);
    using TowardsObject = bool (NavMeshAgent::*)(GameObject*);
    binder.Operation("SetDestination", this, static_cast<TowardsObject>(&NavMeshAgent::SetDestination))
        .Operation("Warp", this, static_cast<TowardsObject>(&NavMeshAgent::Warp))
        .Operation("Stop", this, &NavMeshAgent::Stop)
        .Operation("Resume", this, &NavMeshAgent::Resume)
        .Operation("ResetPath", this, &NavMeshAgent::ResetPath);
}

void NavMeshAgent::OnEnable() {
    loggedOffMesh_ = false;
    Navigation::Get().AddAgent(*this);
}

void NavMeshAgent::OnDisable() {
    Navigation::Get().RemoveAgent(*this);
    hasPath_ = arrived_ = walking_ = false;
}

// ---- placing ----

void NavMeshAgent::Place() {
    Leave();
    walking_ = false;
    if (!PlaceAt(transform().position())) {
        lastTried_ = transform().position();
        if (!loggedOffMesh_) Log::Write("NavMeshAgent on " + gameObject().Path() + " is not on the navigation mesh");
        loggedOffMesh_ = true;
        return;
    }
    // Back on a (new) mesh: carry on to the same destination.
    if (hasPath_ && !PlanTo(requested_)) hasPath_ = false;
}

void NavMeshAgent::Leave() {
    if (crowdIndex_ < 0) return;
    if (detail::NavCrowd* crowd = Navigation::Get().crowd()) crowd->Remove(crowdIndex_);
    crowdIndex_ = -1;
    walking_ = false;
}

bool NavMeshAgent::PlaceAt(const Vector3& position) {
    Navigation& navigation = Navigation::Get();
    detail::NavWorld* world = navigation.world();
    detail::NavCrowd* crowd = navigation.crowd();
    if (!world || !crowd) return false;
    // Near means within the agent's height above or below, and a little to the side.
    const float across = std::max(1.0f, radius * 2);
    dtPolyRef polygon = 0;
    Vector3 onMesh;
    if (!world->Nearest(position, {across, std::max(1.0f, height), across}, polygon, onMesh)) return false;
    finalApproach_ = false;
    sent_ = {radius, height, speed, acceleration, true};
    crowdIndex_ = crowd->Add(onMesh, {radius, height, speed, acceleration, true});
    if (crowdIndex_ < 0) return false;
    if (updatePosition) transform().SetPosition(onMesh);
    lastWritten_ = onMesh;
    return true;
}

bool NavMeshAgent::Warp(const Vector3& position) {
    Navigation::Get().Refresh();
    if (!isActiveAndEnabled()) return false;
    const int before = crowdIndex_;
    Leave();
    if (!PlaceAt(position)) {
        // Nowhere near the mesh: stay where it was.
        if (before >= 0) Place();
        return false;
    }
    loggedOffMesh_ = false;
    hasPath_ = arrived_ = false;
    return true;
}

bool NavMeshAgent::Warp(GameObject* target) { return target && Warp(target->transform().position()); }

// ---- paths ----

bool NavMeshAgent::SetDestination(const Vector3& target) {
    Navigation::Get().Refresh();
    if (!isActiveAndEnabled() || crowdIndex_ < 0) return false;
    return PlanTo(target);
}

bool NavMeshAgent::SetDestination(GameObject* target) {
    return target && SetDestination(target->transform().position());
}

bool NavMeshAgent::PlanTo(const Vector3& target) {
    Navigation& navigation = Navigation::Get();
    detail::NavWorld* world = navigation.world();
    detail::NavCrowd* crowd = navigation.crowd();
    if (!world || !crowd || crowdIndex_ < 0) return false;
    dtPolyRef goal = 0;
    Vector3 goalPoint;
    detail::NavRoute route;
    if (!world->Nearest(target, navigation.searchExtents(), goal, goalPoint) ||
        !world->Plan(crowd->Polygon(crowdIndex_), crowd->Position(crowdIndex_), goal, goalPoint, route))
        return false;
    requested_ = target;
    destination_ = goalPoint;
    status_ = route.partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    // A partial path ends where the reachable ground nearest to the goal is: head there, for good.
    goal_ = route.partial ? route.endPolygon : goal;
    hasPath_ = true;
    arrived_ = false;
    finalApproach_ = false;
    walking_ = !isStopped;
    if (walking_) crowd->Follow(crowdIndex_, route, static_cast<dtPolyRef>(goal_));
    else crowd->Halt(crowdIndex_);
    return true;
}

void NavMeshAgent::ResetPath() {
    hasPath_ = arrived_ = false;
    if (walking_ && crowdIndex_ >= 0)
        if (detail::NavCrowd* crowd = Navigation::Get().crowd()) crowd->Halt(crowdIndex_);
    walking_ = false;
}

Vector3 NavMeshAgent::destination() const { return hasPath_ ? destination_ : nextPosition(); }

float NavMeshAgent::remainingDistance() const {
    if (!hasPath_ || crowdIndex_ < 0) return 0;
    Navigation& navigation = Navigation::Get();
    const detail::NavCrowd* crowd = navigation.crowd();
    const detail::NavWorld* world = navigation.world();
    if (!crowd || !world) return 0;
    float distance = 0;
    if (walking_ && crowd->DistanceToEnd(crowdIndex_, static_cast<dtPolyRef>(goal_), distance)) return distance;
    // Along the whole corridor, and on in a straight line where the corridor stops short.
    const dtPathCorridor& corridor = crowd->Corridor(crowdIndex_);
    const Vector3 position = crowd->Position(crowdIndex_);
    const float* end = corridor.getTarget();
    std::vector<Vector3> corners;
    world->Corners(position, {end[0], end[1], end[2]}, corridor.getPath(), corridor.getPathCount(), corners);
    Vector3 last = position;
    for (const Vector3& corner : corners) {
        distance += Distance(last, corner);
        last = corner;
    }
    if (corridor.getLastPoly() != static_cast<dtPolyRef>(goal_)) distance += Distance(last, destination_);
    return distance;
}

Vector3 NavMeshAgent::velocity() const {
    if (crowdIndex_ < 0) return Vectors::zero;
    const detail::NavCrowd* crowd = Navigation::Get().crowd();
    return crowd ? crowd->Velocity(crowdIndex_) : Vectors::zero;
}

Vector3 NavMeshAgent::nextPosition() const {
    if (crowdIndex_ >= 0)
        if (const detail::NavCrowd* crowd = Navigation::Get().crowd()) return crowd->Position(crowdIndex_);
    return transform().position();
}

// ---- each frame ----

void NavMeshAgent::BeforeCrowdStep() {
    const Vector3 position = transform().position();
    if (crowdIndex_ < 0) {
        // Off the mesh: try again only once something has moved the object.
        if (Distance(position, lastTried_) > movedTolerance) Place();
        return;
    }
    if (updatePosition && Distance(position, lastWritten_) > movedTolerance) {
        // Moved by someone else: take up the new place and carry on from there.
        Place();
        if (crowdIndex_ < 0) return;
    }
    SendTuning();
    WalkOrHalt();
}

void NavMeshAgent::SendTuning() {
    const bool avoid = !(walking_ && finalApproach_);
    const Tuning now{radius, height, speed, acceleration, avoid};
    if (now == sent_) return;
    sent_ = now;
    Navigation::Get().crowd()->SetParams(crowdIndex_, {radius, height, speed, acceleration, avoid});
}

void NavMeshAgent::WalkOrHalt() {
    const bool shouldWalk = hasPath_ && !arrived_ && !isStopped;
    if (shouldWalk == walking_) return;
    if (shouldWalk) {
        // Resuming: plan again from where it stands now.
        if (!PlanTo(requested_)) hasPath_ = false;
    } else {
        Navigation::Get().crowd()->Halt(crowdIndex_);
        walking_ = false;
    }
}

void NavMeshAgent::AfterCrowdStep(float deltaTime) {
    if (crowdIndex_ < 0) return;
    detail::NavCrowd& crowd = *Navigation::Get().crowd();
    // The crowd replans long paths on the way; should that fail, plan afresh once.
    if (walking_ && crowd.Lost(crowdIndex_) && !PlanTo(requested_)) {
        hasPath_ = walking_ = false;
        status_ = NavMeshPathStatus::PathInvalid;
        crowd.Halt(crowdIndex_);
    }
    float left = 0;
    // Without a step the crowd's steering corners are not fresh: judge arrival on the next one.
    if (walking_ && deltaTime > 0 && crowd.DistanceToEnd(crowdIndex_, static_cast<dtPolyRef>(goal_), left)) {
        // Within the distance over which the crowd eases in, go straight for the goal.
        finalApproach_ = left < radius * 2;
        if (left <= std::max(stoppingDistance, arrivalTolerance)) {
            arrived_ = true;
            walking_ = false;
            if (autoBraking) crowd.Halt(crowdIndex_);
            else crowd.Freeze(crowdIndex_);
        }
    }
    const Vector3 position = crowd.Position(crowdIndex_);
    if (updatePosition) {
        transform().SetPosition(position);
        lastWritten_ = position;
    }
    if (updateRotation) Turn(crowd.Velocity(crowdIndex_), deltaTime);
}

void NavMeshAgent::Turn(const Vector3& heading, float deltaTime) {
    const Vector3 flat(heading.x, 0, heading.z);
    if (glm::length(flat) < 0.1f || deltaTime <= 0) return;
    const Quaternion facing = Quaternions::LookRotation(flat);
    transform().SetRotation(Quaternions::RotateTowards(transform().rotation(), facing, angularSpeed * deltaTime));
}

} // namespace Platform
