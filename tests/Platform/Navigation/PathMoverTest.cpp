// The waypoint path mover: route events, pause and resume, game time, speed, loop types, facing,
// the bound operations, and where a route's points come from.
#include "Platform/Core/Component.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Lifecycle.h"
#include "Platform/Core/SceneEvent.h"
#include "Platform/Core/SceneManager.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"
#include "Platform/Navigation/PathMover.h"
#include "Platform/Navigation/WaypointRoute.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace Platform;

/// The target of wired calls: writes down what it was called with.
class RouteRecorder final : public Component {
public:
    std::string calls;
    void Record(std::string text) { calls += text; }
    void RecordObject(GameObject* object) { calls += object ? "<" + object->name() + ">" : "<none>"; }
    void Mark() { calls += "!"; }
    void Bind(Binder& binder) override {
        binder.Operation("Record", this, &RouteRecorder::Record)
            .Operation("RecordObject", this, &RouteRecorder::RecordObject)
            .Operation("Mark", this, &RouteRecorder::Mark);
    }
};
SNIPER_COMPONENT(RouteRecorder);

#define EXPECT_NEAR_VEC(actual, expected)                                              \
    do {                                                                               \
        const Vector3 a_ = (actual), e_ = (expected);                                  \
        EXPECT_LT(Distance(a_, e_), 1e-3f) << "got (" << a_.x << ", " << a_.y << ", " \
                                           << a_.z << ")";                             \
    } while (0)

// A square with 4-unit sides: at speed 4 each side takes one second.
const std::vector<Vector3> square = {{0, 0, 0}, {0, 0, 4}, {4, 0, 4}, {4, 0, 0}};

class PathMoverTest : public ::testing::Test {
protected:
    static constexpr double frame = 1.0 / 64;  // exact in binary, so arrivals land on frame ends

    Engine engine;
    RouteRecorder* recorder = GameObject::Create("Recorder")->AddComponent<RouteRecorder>();

    static WaypointRoute* MakeRoute(const std::vector<Vector3>& points, bool closed = false) {
        GameObject* object = GameObject::Create("Route");
        for (std::size_t i = 0; i < points.size(); ++i)
            GameObject::Create("P" + std::to_string(i), &object->transform())->transform().SetPosition(points[i]);
        auto* route = object->AddComponent<WaypointRoute>();
        route->closed = closed;
        return route;
    }
    static PathMover* MakeMover(WaypointRoute* route, float speed) {
        auto* mover = GameObject::Create("Walker")->AddComponent<PathMover>();
        mover->route = route;
        mover->speed = speed;
        return mover;
    }
    void Run(double seconds) {
        for (long i = std::lround(seconds / frame); i > 0; --i) engine.RunFrame(frame);
    }
    /// A wired call to the recorder; without args of its own it receives the event's argument.
    SceneEvent CallRecorder(const char* operation) const {
        SceneEvent event;
        event.calls.push_back({recorder->gameObject().Id(), "RouteRecorder", operation});
        return event;
    }
    static SceneEvent CallMover(PathMover& mover, const char* operation, std::vector<Value> args) {
        SceneEvent event;
        event.calls.push_back({mover.gameObject().Id(), "PathMover", operation, std::move(args)});
        return event;
    }
    RouteEvent At(int waypoint, const char* operation, std::string text = {}) const {
        RouteEvent entry;
        entry.waypoint = waypoint;
        entry.text = std::move(text);
        entry.event = CallRecorder(operation);
        return entry;
    }
    static float Z(const PathMover& mover) { return mover.transform().position().z; }
};

TEST_F(PathMoverTest, WaypointEventsFireOncePerArrivalInRouteOrderThenTheEndEventOnce) {
    PathMover* mover = MakeMover(MakeRoute(square), 4);
    // Listed out of route order: they fire by arrival, and entries of one waypoint in list order.
    mover->events = {At(3, "Record", "d"), At(1, "Record", "b"), At(0, "Record", "a"), At(2, "Record", "c"),
                     At(2, "Record", "c2"), At(1, "RecordObject")};
    mover->events.back().object = &recorder->gameObject();
    mover->endEvent = CallRecorder("Mark");

    mover->StartMove();
    EXPECT_EQ(recorder->calls, "a");  // it starts at waypoint 0
    Run(0.5);
    EXPECT_EQ(recorder->calls, "a");
    Run(0.75);
    EXPECT_EQ(recorder->calls, "ab<Recorder>");
    EXPECT_EQ(mover->currentWaypoint(), 1);
    Run(5);
    EXPECT_EQ(recorder->calls, "ab<Recorder>cc2d!");
    EXPECT_FALSE(mover->isMoving());
    EXPECT_EQ(mover->currentWaypoint(), 3);
    EXPECT_NEAR_VEC(mover->transform().position(), square.back());
}

TEST_F(PathMoverTest, AMoverPassingSeveralWaypointsInOneFrameFiresEachInOrder) {
    PathMover* mover = MakeMover(MakeRoute(square), 1000);
    for (int i = 0; i < 4; ++i) mover->events.push_back(At(i, "Record", std::to_string(i)));
    mover->endEvent = CallRecorder("Mark");
    mover->StartMove();
    engine.RunFrame(frame);
    EXPECT_EQ(recorder->calls, "0123!");
}

TEST_F(PathMoverTest, ACallThatStopsTheMoverEndsItsArrivalThere) {
    PathMover* mover = MakeMover(MakeRoute(square), 1000);
    for (int i = 0; i < 4; ++i) mover->events.push_back(At(i, "Record", std::to_string(i)));
    RouteEvent halt;
    halt.waypoint = 2;
    halt.event = CallMover(*mover, "Stop", {});
    mover->events.insert(mover->events.begin() + 2, halt);  // before waypoint 2's own entry
    mover->endEvent = CallRecorder("Mark");
    mover->StartMove();
    Run(1);
    EXPECT_EQ(recorder->calls, "01");
    EXPECT_FALSE(mover->isMoving());
    EXPECT_NEAR_VEC(mover->transform().position(), square[2]);
}

TEST_F(PathMoverTest, PauseAndResumeContinueFromTheSamePoint) {
    PathMover* mover = MakeMover(MakeRoute({{0, 0, 0}, {0, 0, 20}}), 2);
    mover->StartMove();
    Run(1);
    EXPECT_FLOAT_EQ(Z(*mover), 2);

    mover->Pause();
    Run(2);
    EXPECT_TRUE(mover->isPaused());
    EXPECT_FLOAT_EQ(Z(*mover), 2);
    mover->Resume();
    Run(1);
    EXPECT_FLOAT_EQ(Z(*mover), 4);

    mover->SetEnabled(false);  // a disabled mover holds still and carries on when enabled again
    Run(1);
    EXPECT_FLOAT_EQ(Z(*mover), 4);
    mover->SetEnabled(true);
    Run(1);
    EXPECT_FLOAT_EQ(Z(*mover), 6);

    mover->Stop();
    mover->Resume();  // nothing to resume after a stop
    Run(1);
    EXPECT_FALSE(mover->isMoving());
    EXPECT_FLOAT_EQ(Z(*mover), 6);
    mover->StartMove();
    EXPECT_FLOAT_EQ(Z(*mover), 0);
}

TEST_F(PathMoverTest, APauseWithAResumeDelayResumesByItselfAfterThatMuchGameTime) {
    PathMover* mover = MakeMover(MakeRoute({{0, 0, 0}, {0, 0, 20}}), 2);
    mover->StartMove();
    Time::SetTimeScale(0.5f);
    mover->Pause(1);
    Run(1.9);  // 0.95 s of game time
    EXPECT_TRUE(mover->isPaused());
    Run(0.2);
    EXPECT_FALSE(mover->isPaused());
    EXPECT_GT(Z(*mover), 0);
}

TEST_F(PathMoverTest, ARouteEventCanPauseTheMoverAtItsWaypointForAWhile) {
    PathMover* mover = MakeMover(MakeRoute({{0, 0, 0}, {0, 0, 4}, {0, 0, 8}}), 4);
    RouteEvent wait;
    wait.waypoint = 1;
    wait.event = CallMover(*mover, "Pause", {1.0});
    mover->events = {wait};
    mover->StartMove();
    Run(1.5);
    EXPECT_TRUE(mover->isPaused());
    EXPECT_FLOAT_EQ(Z(*mover), 4);
    Run(1);  // resumed at 2 s, then half a second on
    EXPECT_FALSE(mover->isPaused());
    EXPECT_NEAR(Z(*mover), 6, 0.1f);
}

struct TimeScaleCase {
    float timeScale;
    float progress;  // after one real second at speed 4
    friend void PrintTo(const TimeScaleCase& c, std::ostream* out) { *out << "time scale " << c.timeScale; }
};

class PathMoverTimeScaleTest : public PathMoverTest, public ::testing::WithParamInterface<TimeScaleCase> {};

TEST_P(PathMoverTimeScaleTest, ProgressFollowsTheTimeScale) {
    PathMover* mover = MakeMover(MakeRoute({{0, 0, 0}, {0, 0, 20}}), 4);
    mover->StartMove();
    Time::SetTimeScale(GetParam().timeScale);
    Run(1);
    EXPECT_FLOAT_EQ(Z(*mover), GetParam().progress);
    EXPECT_TRUE(mover->isMoving());
}

INSTANTIATE_TEST_SUITE_P(Scales, PathMoverTimeScaleTest,
                         ::testing::Values(TimeScaleCase{1, 4}, TimeScaleCase{0.5f, 2}, TimeScaleCase{0, 0}),
                         [](const auto& info) { return "Scale" + std::to_string(static_cast<int>(info.param.timeScale * 100)); });

TEST_F(PathMoverTest, ASpeedChangeTakesEffectAtOnce) {
    PathMover* mover = MakeMover(MakeRoute({{0, 0, 0}, {0, 0, 40}}), 2);
    mover->StartMove();
    Run(1);
    mover->ChangeSpeed(6);
    Run(1);
    EXPECT_FLOAT_EQ(Z(*mover), 8);

    // The same from a route event, mid-route: faster from waypoint 1 on.
    PathMover* wired = MakeMover(MakeRoute({{0, 0, 0}, {0, 0, 4}, {0, 0, 40}}), 4);
    RouteEvent faster;
    faster.waypoint = 1;
    faster.event = CallMover(*wired, "ChangeSpeed", {10});
    wired->events = {faster};
    wired->StartMove();
    Run(1);
    EXPECT_FLOAT_EQ(Z(*wired), 4);
    Run(1);
    EXPECT_FLOAT_EQ(Z(*wired), 14);
    EXPECT_FLOAT_EQ(wired->speed, 10);
}

struct LoopCase {
    const char* name;
    bool closed;
    PathLoopType loopType;
    double seconds;      // at speed 4 round the square: one second per side
    Vector3 position;
    const char* calls;   // waypoint events record their index, the end event "!"
    friend void PrintTo(const LoopCase& c, std::ostream* out) { *out << c.name; }
};

class PathMoverLoopTest : public PathMoverTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(PathMoverLoopTest, RunsTheRouteAsItsLoopTypeSays) {
    const LoopCase& c = GetParam();
    PathMover* mover = MakeMover(MakeRoute(square, c.closed), 4);
    mover->loopType = c.loopType;
    for (int i = 0; i < 4; ++i) mover->events.push_back(At(i, "Record", std::to_string(i)));
    mover->endEvent = CallRecorder("Mark");
    mover->StartMove();
    Run(c.seconds);
    EXPECT_NEAR_VEC(mover->transform().position(), c.position);
    EXPECT_EQ(recorder->calls, c.calls);
    EXPECT_EQ(mover->isMoving(), c.loopType != PathLoopType::None);
}

INSTANTIATE_TEST_SUITE_P(
    Loops, PathMoverLoopTest,
    ::testing::Values(LoopCase{"OpenStopsAtTheLastPoint", false, PathLoopType::None, 10, {4, 0, 0}, "0123!"},
                      LoopCase{"ClosedStopsBackAtTheFirst", true, PathLoopType::None, 10, {0, 0, 0}, "01230!"},
                      LoopCase{"ClosedRunsTheClosingStretch", true, PathLoopType::Loop, 3.5, {2, 0, 0}, "0123"},
                      LoopCase{"ClosedGoesRoundAgain", true, PathLoopType::Loop, 5.5, {2, 0, 4}, "01230!1"},
                      LoopCase{"OpenJumpsBackToTheFirst", false, PathLoopType::Loop, 3.5, {0, 0, 2}, "0123!0"},
                      LoopCase{"PingPongTurnsAtTheLast", false, PathLoopType::PingPong, 4.5, {2, 0, 4}, "0123!2"},
                      LoopCase{"PingPongTurnsAtTheFirst", false, PathLoopType::PingPong, 7.5, {2, 0, 4},
                               "0123!210!1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PathMoverTest, TurnsToFaceTheDirectionOfTravel) {
    PathMover* mover = MakeMover(MakeRoute({{0, 0, 0}, {0, 0, 4}, {4, 0, 4}}), 4);
    mover->StartMove();
    Run(0.5);
    EXPECT_NEAR_VEC(mover->transform().forward(), Vectors::forward);
    Run(1);
    EXPECT_NEAR_VEC(mover->transform().forward(), Vectors::right);

    // Up a slope: full facing pitches, yaw-only stays upright, no facing keeps the rotation.
    struct Case {
        bool orientToPath, yawOnly;
        Vector3 forward, up;
    };
    for (const Case& c : {Case{true, false, {0, 0.6f, 0.8f}, {0, 0.8f, -0.6f}},
                          Case{true, true, Vectors::forward, Vectors::up}, Case{false, false, Vectors::right, Vectors::up}}) {
        SCOPED_TRACE(testing::Message() << "orientToPath " << c.orientToPath << " yawOnly " << c.yawOnly);
        PathMover* climber = MakeMover(MakeRoute({{0, 0, 0}, {0, 3, 4}}), 1);
        climber->orientToPath = c.orientToPath;
        climber->yawOnly = c.yawOnly;
        climber->transform().SetEulerAngles({0, 90, 0});
        climber->StartMove();
        Run(0.5);
        EXPECT_NEAR_VEC(climber->transform().forward(), c.forward);
        EXPECT_NEAR_VEC(climber->transform().up(), c.up);
    }
}

TEST_F(PathMoverTest, StartsByItselfOnlyWhenSetToStartOnItsOwn) {
    WaypointRoute* route = MakeRoute({{0, 0, 0}, {0, 0, 20}});
    PathMover* waiting = MakeMover(route, 4);
    PathMover* starting = MakeMover(route, 4);
    starting->onStart = true;
    Run(1);
    EXPECT_FALSE(waiting->isMoving());
    EXPECT_TRUE(starting->isMoving());
    EXPECT_FLOAT_EQ(Z(*starting), 4);
}

TEST_F(PathMoverTest, ScenesAndScriptsReachTheOperationsByName) {
    PathMover* mover = MakeMover(MakeRoute({{0, 0, 0}, {0, 0, 20}}), 4);
    const auto call = [&](const char* operation, std::vector<Value> args = {}) {
        return SceneEvent::CallOperation(*mover, operation, args, {});
    };
    EXPECT_EQ(call("StartMove"), std::nullopt);
    EXPECT_EQ(call("ChangeSpeed", {"2"}), std::nullopt);  // scripts pass text
    Run(1);
    EXPECT_FLOAT_EQ(Z(*mover), 2);
    EXPECT_EQ(call("Pause"), std::nullopt);
    Run(5);
    EXPECT_TRUE(mover->isPaused());  // no delay: paused until resumed
    EXPECT_EQ(call("Resume"), std::nullopt);
    EXPECT_EQ(call("Pause", {0.5}), std::nullopt);
    Run(1);
    EXPECT_FALSE(mover->isPaused());
    EXPECT_NE(call("Pause", {"soon"}), std::nullopt);
    EXPECT_NE(call("Pause", {1, 2}), std::nullopt);

    WaypointRoute* other = MakeRoute({{5, 0, 0}, {5, 0, 20}});
    EXPECT_EQ(call("SetPath", {other->gameObject().Id()}), std::nullopt);
    EXPECT_NEAR_VEC(mover->transform().position(), Vector3(5, 0, 0));
    EXPECT_TRUE(mover->isMoving());
    EXPECT_EQ(call("Stop"), std::nullopt);
    EXPECT_FALSE(mover->isMoving());
}

TEST_F(PathMoverTest, AMoverWithoutRoutePointsDoesNotMove) {
    PathMover* mover = MakeMover(nullptr, 4);
    mover->StartMove();
    EXPECT_FALSE(mover->isMoving());

    // A single point is reached at once and ends the route, whatever the loop type.
    mover->route = MakeRoute({{1, 2, 3}}, true);
    mover->loopType = PathLoopType::Loop;
    mover->endEvent = CallRecorder("Mark");
    mover->StartMove();
    Run(1);
    EXPECT_FALSE(mover->isMoving());
    EXPECT_NEAR_VEC(mover->transform().position(), Vector3(1, 2, 3));
    EXPECT_EQ(recorder->calls, "!");
}

TEST_F(PathMoverTest, RoutePointsComeFromTheWaypointListThePointListOrTheChildren) {
    WaypointRoute* route = MakeRoute({{0, 0, 1}, {0, 0, 2}, {0, 0, 3}});
    route->transform().SetPosition({10, 0, 0});  // children move with the route object
    EXPECT_EQ(route->WorldPoints(), (std::vector<Vector3>{{10, 0, 1}, {10, 0, 2}, {10, 0, 3}}));

    route->transform().SetEulerAngles({0, 90, 0});
    route->points = {{0, 0, 1}, {0, 0, 2}};  // local to the route object: +Z turns into +X
    const std::vector<Vector3> turned = route->WorldPoints();
    ASSERT_EQ(turned.size(), 2u);
    EXPECT_NEAR_VEC(turned[0], Vector3(11, 0, 0));
    EXPECT_NEAR_VEC(turned[1], Vector3(12, 0, 0));

    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    GameObject* gone = GameObject::Create("Gone");
    a->transform().SetPosition({1, 0, 0});
    b->transform().SetPosition({2, 0, 0});
    route->waypoints = {&b->transform(), &gone->transform(), &a->transform()};
    Lifecycle::DestroyImmediate(*gone);
    EXPECT_EQ(route->WorldPoints(), (std::vector<Vector3>{{2, 0, 0}, {1, 0, 0}}));

    WaypointRoute* loop = MakeRoute(square, true);
    EXPECT_FLOAT_EQ(loop->Length(), 16);
    loop->closed = false;
    EXPECT_FLOAT_EQ(loop->Length(), 12);
}

// ---- a route laid out in a scene file ----

constexpr const char* routeScene = R"({
  "objects": [
    {"name": "Recorder", "components": [{"type": "RouteRecorder"}]},
    {"name": "Route", "position": [0, 0, 10], "components": [{"type": "WaypointRoute"}],
     "children": [{"name": "Start"}, {"name": "Bend", "position": [0, 0, 4]}, {"name": "Den", "position": [4, 0, 4]}]},
    {"name": "Deer", "components": [
      {"type": "PathMover", "route": "/Route", "speed": 4, "onStart": true, "loopType": "PingPong", "yawOnly": true,
       "events": [
         {"waypoint": 1, "text": "bend", "event": [{"target": "/Recorder", "call": "RouteRecorder.Record"}]},
         {"waypoint": 2, "object": "/Deer", "event": [{"target": "/Recorder", "call": "RouteRecorder.RecordObject"}]}
       ],
       "endEvent": [{"target": "/Recorder", "call": "RouteRecorder.Mark"}]}
    ]}
  ]
})";

TEST(PathMoverSceneTest, ARouteAndItsEventsLaidOutInASceneFileRunAsWritten) {
    namespace fs = std::filesystem;
    std::string folder = (fs::temp_directory_path() / "path-mover-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(folder.data()));
    fs::create_directories(fs::path(folder) / "scenes");
    std::ofstream(fs::path(folder) / "scenes" / "Route.json") << routeScene;

    {
        Engine::Options options;
        options.assetRoot = folder;
        Engine engine(options);
        ASSERT_TRUE(SceneManager::LoadScene("Route"));
        engine.RunFrame(1.0 / 64);  // the scene switches at the end of this frame
        GameObject* deer = GameObject::Find("/Deer");
        GameObject* recorder = GameObject::Find("/Recorder");
        ASSERT_TRUE(deer && recorder);
        // There and back to the bend: 4 + 4 + 4 units at 4 per second, then half a stretch more.
        for (int frame = 0; frame < 3.5 * 64; ++frame) engine.RunFrame(1.0 / 64);
        EXPECT_EQ(recorder->GetComponent<RouteRecorder>()->calls, "bend<Deer>!bend");
        EXPECT_NEAR_VEC(deer->transform().position(), Vector3(0, 0, 12));
        EXPECT_NEAR_VEC(deer->transform().forward(), Vectors::back);
        EXPECT_EQ(deer->GetComponent<PathMover>()->currentWaypoint(), 1);
    }
    fs::remove_all(folder);
}

} // namespace
