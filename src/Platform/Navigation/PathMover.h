#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Platform/Core/Component.h"
#include "Platform/Core/Math.h"
#include "Platform/Core/SceneEvent.h"

namespace Platform {

class WaypointRoute;

/// What a mover does when it reaches the end of its route.
enum class PathLoopType {
    None,      ///< stops at the last point (of a closed route: back at the first)
    Loop,      ///< starts over: round again on a closed route, from the first point on an open one
    PingPong,  ///< turns back and runs the route the other way
};

/// Calls made when a mover arrives at one waypoint of its route. The calls receive the entry's
/// argument: the object when one is set, else the text when it is not empty, else nothing.
struct RouteEvent {
    int waypoint = 0;
    std::string text;
    Ref<GameObject> object;
    SceneEvent event;

    void Bind(FieldVisitor& visitor);
};

/// Moves its object along a WaypointRoute in straight stretches from point to point, at `speed`
/// world units per second of game time (so the time scale slows or stops it). Route events fire
/// once per arrival at their waypoint, in route order; the end event fires each time a pass ends.
class PathMover final : public Component {
public:
    Ref<WaypointRoute> route;
    /// World units per second of game time; a change takes effect at once.
    float speed = 5;
    /// Starts moving by itself when the component starts.
    bool onStart = false;
    PathLoopType loopType = PathLoopType::None;
    /// Turns the object to face the direction of travel.
    bool orientToPath = true;
    /// With orientToPath, turns only about the world's up axis (the object stays upright).
    bool yawOnly = false;
    /// Keeps the object on the ground under the route (an animal over a terrain): the route gives
    /// x and z, the first collider on groundLayers below gives the height.
    bool followGround = false;
    int groundLayers = 1;
    std::vector<RouteEvent> events;
    /// Raised when a pass ends: at the last point, or at either end of a ping-pong route.
    SceneEvent endEvent;
    /// Argument of the end event's calls, as for a RouteEvent.
    std::string endText;
    Ref<GameObject> endObject;

    void Bind(Binder& binder) override;
    void Start() override;
    void Update() override;

    /// Places the object at the route's first point and moves from there.
    void StartMove();
    /// Holds the object where it is; with resumeDelay > 0 it resumes by itself after that many
    /// game seconds, otherwise it stays paused until Resume.
    void Pause(float resumeDelay = 0);
    /// Moves on from where it was paused.
    void Resume();
    /// Stops moving and forgets the progress: only StartMove moves it again.
    void Stop();
    void ChangeSpeed(float newSpeed) { speed = newSpeed; }
    /// Follows another route, from its beginning; an empty route stops the mover.
    void SetPath(WaypointRoute* newRoute);

    /// Moving along the route (also while paused); false before StartMove, after Stop and at the end.
    bool isMoving() const { return moving_; }
    bool isPaused() const { return moving_ && paused_; }
    /// Index of the waypoint reached last.
    int currentWaypoint() const { return currentWaypoint_; }

private:
    bool ReadRoute();
    int StopCount() const;
    Vector3 StopPosition(int stop) const;
    int WaypointOf(int stop) const;
    bool AtEnd(int stop) const { return stop + direction_ < 0 || stop + direction_ >= StopCount(); }
    void CountDownToResume();
    void Advance(float distance);
    void Place(const Vector3& position, const Vector3& heading);
    bool ArriveAt(int stop);
    bool FinishPass();
    bool Raise(const SceneEvent& event, const std::string& text, const Ref<GameObject>& object);

    std::vector<Vector3> points_;  // world positions, read again each frame
    bool moving_ = false;
    bool paused_ = false;
    double resumeIn_ = 0;          // game seconds until a delayed pause ends; 0 for none
    int fromStop_ = 0;             // the stretch runs from this stop towards fromStop_ + direction_
    int direction_ = 1;
    float travelled_ = 0;          // along the current stretch
    int currentWaypoint_ = 0;
    bool closesRoute_ = false;     // the route is closed and has two points or more
    std::uint64_t run_ = 0;        // changes on StartMove and Stop, so calls that restart the mover are noticed
};

} // namespace Platform

SNIPER_ENUM_NAMES(Platform::PathLoopType, {"None", Platform::PathLoopType::None}, {"Loop", Platform::PathLoopType::Loop},
                  {"PingPong", Platform::PathLoopType::PingPong});
