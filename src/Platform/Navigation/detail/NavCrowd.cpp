#include "Platform/Navigation/detail/NavCrowd.h"

#include <DetourCommon.h>

#include <algorithm>

namespace Platform::detail {
namespace {

/// Sizes the crowd's neighbour grid and its placement box; larger agents still work.
constexpr float typicalAgentRadius = 1.0f;

dtCrowdAgentParams MakeParams(const NavAgentParams& p) {
    dtCrowdAgentParams params{};
    params.radius = std::max(0.01f, p.radius);
    params.height = std::max(0.01f, p.height);
    params.maxSpeed = std::max(0.0f, p.speed);
    params.maxAcceleration = std::max(0.0f, p.acceleration);
    params.collisionQueryRange = params.radius * 12.0f;
    params.pathOptimizationRange = params.radius * 30.0f;
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                         (p.avoid ? DT_CROWD_OBSTACLE_AVOIDANCE : 0);
    params.obstacleAvoidanceType = 0;
    params.queryFilterType = 0;
    params.separationWeight = 0;
    return params;
}

Vector3 ToVector(const float* v) { return {v[0], v[1], v[2]}; }

} // namespace

NavCrowd::NavCrowd(NavWorld& world, int capacity) : world_(world), crowd_(dtAllocCrowd()), capacity_(capacity) {
    crowd_->init(capacity, typicalAgentRadius, &world_.mesh());
    crowd_->getEditableFilter(0)->setIncludeFlags(1);
    // Few velocity samples: plenty for animals and guards on open ground, and cheap for a herd.
    dtObstacleAvoidanceParams avoidance = *crowd_->getObstacleAvoidanceParams(0);
    avoidance.adaptiveDivs = 5;
    avoidance.adaptiveRings = 2;
    avoidance.adaptiveDepth = 1;
    crowd_->setObstacleAvoidanceParams(0, &avoidance);
}

NavCrowd::~NavCrowd() { dtFreeCrowd(crowd_); }

int NavCrowd::Add(const Vector3& position, const NavAgentParams& params) {
    const dtCrowdAgentParams made = MakeParams(params);
    const int agent = crowd_->addAgent(&position.x, &made);
    if (agent >= 0) ++size_;
    return agent;
}

void NavCrowd::Remove(int agent) {
    if (agent < 0 || !crowd_->getAgent(agent)->active) return;
    crowd_->removeAgent(agent);
    --size_;
}

void NavCrowd::SetParams(int agent, const NavAgentParams& params) {
    const dtCrowdAgentParams made = MakeParams(params);
    crowd_->updateAgentParameters(agent, &made);
}

void NavCrowd::Follow(int agent, const NavRoute& route, dtPolyRef goal) {
    dtCrowdAgent* a = crowd_->getEditableAgent(agent);
    const int count = std::min(static_cast<int>(route.polygons.size()), corridorPolygons - 1);
    if (count == 0) return Halt(agent);
    // What the crowd itself does when a path it asked for arrives, with our own complete search.
    a->corridor.setCorridor(&route.end.x, route.polygons.data(), count);
    a->boundary.reset();
    a->partial = false;
    a->targetRef = goal;
    dtVcopy(a->targetPos, &route.end.x);
    a->targetPathqRef = DT_PATHQ_INVALID;
    a->targetReplan = false;
    a->targetReplanTime = 0;
    a->targetState = DT_CROWDAGENT_TARGET_VALID;
    a->ncorners = 0;  // those of the last path; the next step finds the new ones
}

void NavCrowd::Halt(int agent) {
    const float still[3] = {0, 0, 0};
    crowd_->requestMoveVelocity(agent, still);
}

void NavCrowd::Freeze(int agent) {
    Halt(agent);
    dtCrowdAgent* a = crowd_->getEditableAgent(agent);
    dtVset(a->vel, 0, 0, 0);
    dtVset(a->nvel, 0, 0, 0);
    dtVset(a->dvel, 0, 0, 0);
}

void NavCrowd::Update(float deltaTime) {
    if (deltaTime > 0 && size_ > 0) crowd_->update(deltaTime, nullptr);
}

Vector3 NavCrowd::Position(int agent) const { return ToVector(crowd_->getAgent(agent)->npos); }
Vector3 NavCrowd::Velocity(int agent) const { return ToVector(crowd_->getAgent(agent)->vel); }
dtPolyRef NavCrowd::Polygon(int agent) const { return crowd_->getAgent(agent)->corridor.getFirstPoly(); }
const dtPathCorridor& NavCrowd::Corridor(int agent) const { return crowd_->getAgent(agent)->corridor; }
bool NavCrowd::Lost(int agent) const { return crowd_->getAgent(agent)->targetState == DT_CROWDAGENT_TARGET_FAILED; }

bool NavCrowd::DistanceToEnd(int agent, dtPolyRef goal, float& distance) const {
    const dtCrowdAgent* a = crowd_->getAgent(agent);
    if (a->targetState != DT_CROWDAGENT_TARGET_VALID || a->corridor.getLastPoly() != goal) return false;
    if (a->ncorners == 0) {
        // Nothing to steer round (the crowd drops corners closer than a centimetre), or not
        // stepped yet since the path was set: only on the goal's own polygon is the end in sight.
        distance = dtVdist(a->npos, a->corridor.getTarget());
        return a->corridor.getPathCount() == 1;
    }
    if (!(a->cornerFlags[a->ncorners - 1] & DT_STRAIGHTPATH_END)) return false;
    distance = dtVdist(a->npos, &a->cornerVerts[0]);
    for (int i = 1; i < a->ncorners; ++i) distance += dtVdist(&a->cornerVerts[(i - 1) * 3], &a->cornerVerts[i * 3]);
    return true;
}

} // namespace Platform::detail
