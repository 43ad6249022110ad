#include "Platform/Navigation/PathMover.h"

#include <algorithm>

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"
#include "Platform/Navigation/PlaceOnGround.h"
#include "Platform/Navigation/WaypointRoute.h"

namespace Platform {

SNIPER_COMPONENT(PathMover);

namespace {
/// Pause with its resume delay optional, so scripts and scene calls may leave it out.
class PauseOperation final : public OperationAccess {
public:
    explicit PauseOperation(PathMover& mover) : mover_(mover) {}
    std::size_t Arity() const override { return 1; }
    std::optional<std::string> Invoke(std::span<const Value> args, const ObjectResolver&) const override {
        if (args.size() > 1) return "takes 0 or 1 argument(s), got " + std::to_string(args.size());
        float delay = 0;
        if (!args.empty())
            if (auto error = detail::ConvertArg(args[0], delay)) return error;
        mover_.Pause(delay);
        return std::nullopt;
    }

private:
    PathMover& mover_;
};
} // namespace

void RouteEvent::Bind(FieldVisitor& visitor) {
    Binder binder(visitor);
    binder("waypoint", waypoint, Range::AtLeast(0))("text", text)("object", object)("event", event);
}

void PathMover::Bind(Binder& binder) {
    binder("route", route)("speed", speed)("onStart", onStart)("loopType", loopType)("orientToPath", orientToPath)(
        "yawOnly", yawOnly)("followGround", followGround)("groundLayers", groundLayers)("events", events)("endEvent", endEvent)("endText", endText)("endObject", endObject)(
        "currentWaypoint", currentWaypoint_, Range::AtLeast(0));
    binder.Operation("StartMove", this, &PathMover::StartMove);
    if (!binder.Visitor().Done()) binder.Visitor().Operation("Pause", PauseOperation(*this));
    binder.Operation("Resume", this, &PathMover::Resume)
        .Operation("Stop", this, &PathMover::Stop)
        .Operation("ChangeSpeed", this, &PathMover::ChangeSpeed)
        .Operation("SetPath", this, &PathMover::SetPath);
}

void PathMover::Start() {
    // Something may have started it already, before its first frame.
    if (onStart && !moving_) StartMove();
}

void PathMover::Update() {
    if (!moving_) return;
    if (paused_) {
        CountDownToResume();
        return;
    }
    if (!ReadRoute() || AtEnd(fromStop_)) {
        Log::Write("PATH: " + gameObject().Path() + ": its route lost points while moving; stopped");
        Stop();
        return;
    }
    Advance(std::max(speed, 0.0f) * Time::deltaTime());
}

void PathMover::StartMove() {
    Stop();
    if (!ReadRoute()) {
        Log::Write("PATH: " + gameObject().Path() + ": no route points to move along");
        return;
    }
    const Transform& routePlace = route->transform();
    if (&routePlace == &transform() || routePlace.IsChildOf(transform()))
        Log::Write("PATH: " + gameObject().Path() + ": its route is part of the moving object and moves with it");
    moving_ = true;
    const Vector3 first = StopPosition(0);
    Place(first, StopCount() > 1 ? StopPosition(1) - first : Vector3{});
    ArriveAt(0);
}

void PathMover::Pause(float resumeDelay) {
    if (!moving_) return;
    paused_ = true;
    resumeIn_ = resumeDelay > 0 ? resumeDelay : 0;
}

void PathMover::Resume() {
    paused_ = false;
    resumeIn_ = 0;
}

void PathMover::Stop() {
    ++run_;
    moving_ = false;
    paused_ = false;
    resumeIn_ = 0;
    fromStop_ = 0;
    direction_ = 1;
    travelled_ = 0;
    currentWaypoint_ = 0;
}

void PathMover::SetPath(WaypointRoute* newRoute) {
    route = newRoute;
    if (newRoute) StartMove();
    else Stop();
}

bool PathMover::ReadRoute() {
    const WaypointRoute* followed = route.Get();
    if (followed) followed->CollectPoints(points_);
    else points_.clear();
    closesRoute_ = followed && followed->closed && points_.size() >= 2;
    return !points_.empty();
}

// A closed route has one stop more than points: the first point again, at the end.
int PathMover::StopCount() const { return static_cast<int>(points_.size()) + (closesRoute_ ? 1 : 0); }

Vector3 PathMover::StopPosition(int stop) const { return points_[static_cast<std::size_t>(stop) % points_.size()]; }

int PathMover::WaypointOf(int stop) const { return stop % static_cast<int>(points_.size()); }

void PathMover::CountDownToResume() {
    if (resumeIn_ <= 0) return;  // paused until Resume
    resumeIn_ -= Time::deltaTime();
    if (resumeIn_ <= 0) Resume();
}

void PathMover::Advance(float distance) {
    // At most one pass over the stops per frame, so a route of coincident points cannot spin forever.
    for (int arrivals = 0; arrivals <= StopCount(); ++arrivals) {
        const Vector3 from = StopPosition(fromStop_);
        const Vector3 to = StopPosition(fromStop_ + direction_);
        const float left = Distance(from, to) - travelled_;
        if (distance < left) {
            travelled_ += distance;
            Place(MoveTowards(from, to, travelled_), to - from);
            return;
        }
        distance -= std::max(left, 0.0f);
        Place(to, to - from);
        // The arrival's calls may have paused, stopped or restarted the mover.
        if (!ArriveAt(fromStop_ + direction_) || paused_) return;
    }
}

void PathMover::Place(const Vector3& position, const Vector3& heading) {
    Vector3 placed = position;
    if (followGround) PlaceOnGround::GroundHeight(position, groundLayers, placed.y);
    transform().SetPosition(placed);
    if (!orientToPath) return;
    Vector3 facing = heading;
    if (yawOnly) facing.y = 0;
    if (glm::length(facing) > 1e-6f) transform().SetRotation(Quaternions::LookRotation(facing));
}

bool PathMover::ArriveAt(int stop) {
    fromStop_ = stop;
    travelled_ = 0;
    currentWaypoint_ = WaypointOf(stop);
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (events[i].waypoint != currentWaypoint_) continue;
        if (!Raise(events[i].event, events[i].text, events[i].object)) return false;
    }
    return AtEnd(stop) ? FinishPass() : true;
}

bool PathMover::FinishPass() {
    if (loopType == PathLoopType::None || StopCount() < 2) {
        moving_ = false;  // before the calls, so that they may start it again
        paused_ = false;
        Raise(endEvent, endText, endObject);
        return false;
    }
    if (loopType == PathLoopType::PingPong) {
        direction_ = -direction_;
        return Raise(endEvent, endText, endObject);
    }
    if (!Raise(endEvent, endText, endObject)) return false;
    // A closed route's last stop is its first point, so it runs straight on; an open one jumps back.
    if (closesRoute_) {
        fromStop_ = 0;
        return true;
    }
    Place(StopPosition(0), StopPosition(1) - StopPosition(0));
    return ArriveAt(0);
}

bool PathMover::Raise(const SceneEvent& event, const std::string& text, const Ref<GameObject>& object) {
    const std::uint64_t run = run_;
    if (const GameObject* argument = object.Get()) {
        const Value args[] = {Value(argument->Id())};
        event.Invoke(args);
    } else if (!text.empty()) {
        const Value args[] = {Value(text)};
        event.Invoke(args);
    } else {
        event.Invoke();
    }
    return run == run_ && moving_;
}

} // namespace Platform
