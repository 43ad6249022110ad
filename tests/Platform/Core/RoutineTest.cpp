// Routines: their waits, how they end (deactivation, destruction, stop by handle, by name, all),
// delayed calls, and nested routines.
#include "Platform/Core/Component.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Instantiator.h"
#include "Platform/Core/RoutineRunner.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace Platform;

class Host : public Component {};

/// Lives in a routine's frame: counts how many frames were freed.
struct FrameGuard {
    int& freed;
    ~FrameGuard() { ++freed; }
};

struct Probe {
    std::vector<std::string> steps;
    std::vector<std::uint64_t> frames;
    int ticks = 0;
    int freed = 0;
    bool flag = false;
    void Note(const char* step) {
        steps.push_back(step);
        frames.push_back(Time::frameCount());
    }
};

Routine Steps(Probe& probe) {
    probe.Note("start");
    co_await NextFrame();
    probe.Note("next frame");
    co_await WaitForSeconds(0.1);
    probe.Note("0.1 s");
    co_await WaitUntil([&probe] { return probe.flag; });
    probe.Note("flag");
    co_await WaitForEndOfFrame();
    probe.Note("end of frame");
}

Routine Ticker(Probe& probe) {
    FrameGuard guard{probe.freed};
    for (;;) {
        ++probe.ticks;
        co_await NextFrame();
    }
}

Routine Inner(Probe& probe, const char* name) {
    FrameGuard guard{probe.freed};
    probe.Note(name);
    co_await NextFrame();
    probe.Note(name);
    co_await NextFrame();
}

Routine Quick(Probe& probe) {
    probe.Note("quick");
    co_return;
}

Routine Outer(Probe& probe) {
    FrameGuard guard{probe.freed};
    probe.Note("outer");
    co_await Inner(probe, "inner");
    co_await Quick(probe);  // a nested routine that never waits goes straight on
    probe.Note("outer again");
    co_await Inner(probe, "second");
    probe.Note("outer done");
}

class RoutineTest : public ::testing::Test {
protected:
    Probe probe;  // outlives the engine, whose end frees the routines
    Engine engine;
    GameObject* object = GameObject::Create("Owner");
    Host* host = object->AddComponent<Host>();

    void Frame() { engine.RunFrame(1.0 / 60.0); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
};

TEST_F(RoutineTest, RunsAtOnceToItsFirstWaitThenEachWaitInTurn) {
    host->StartRoutine(Steps(probe));
    EXPECT_EQ(probe.steps, std::vector<std::string>{"start"});
    Frames(20);
    probe.flag = true;
    Frames(2);
    // Frame 1: next frame. 0.1 s after frame 1 is frame 7. The condition is seen in the frame after
    // it was set (21), and the end-of-frame wait ends in that same frame.
    EXPECT_EQ(probe.steps, (std::vector<std::string>{"start", "next frame", "0.1 s", "flag", "end of frame"}));
    EXPECT_EQ(probe.frames, (std::vector<std::uint64_t>{0, 1, 7, 21, 21}));
    EXPECT_EQ(engine.routines.Count(), 0u);
}

TEST_F(RoutineTest, EndsWhenItsObjectGoesButNotWhenTheComponentIsDisabled) {
    struct Case {
        const char* what;
        std::function<void(GameObject& child, Host& childHost)> action;
        int ticks;  // one at the start, one a frame: 3 before the action, 6 if it goes on
    };
    const Case cases[] = {
        {"component disabled", [](GameObject&, Host& h) { h.SetEnabled(false); }, 6},
        {"object deactivated and activated again", [](GameObject& c, Host&) {
             c.SetActive(false);
             c.SetActive(true);
         }, 3},
        {"parent deactivated", [this](GameObject&, Host&) { object->SetActive(false); }, 3},
        // Destruction comes at the end of the next frame, after that frame's routine step.
        {"component destroyed", [](GameObject&, Host& h) { Destroy(&h); }, 4},
        {"object destroyed", [](GameObject& c, Host&) { Destroy(&c); }, 4},
    };
    for (const Case& c : cases) {
        object->SetActive(true);
        GameObject* child = GameObject::Create("Child", &object->transform());
        Ref<Host> childHost(child->AddComponent<Host>());
        probe = {};
        childHost->StartRoutine(Ticker(probe), "tick");
        Frames(2);
        c.action(*child, *childHost);
        Frames(3);
        EXPECT_EQ(probe.ticks, c.ticks) << c.what;
        const bool goesOn = c.ticks == 6;
        EXPECT_EQ(probe.freed, goesOn ? 0 : 1) << c.what << ": the routine's frame is freed once it ends";
        if (childHost) {
            EXPECT_EQ(childHost->IsRunning("tick"), goesOn) << c.what;
            childHost->StopAllRoutines();
        }
    }
}

TEST_F(RoutineTest, StopsByHandleByNameAndAll) {
    Probe a, b, c, d;
    struct Case {
        const char* what;
        std::function<void(RoutineHandle single)> stop;
        std::vector<bool> goesOn;  // a, b, c, d
    };
    const Case cases[] = {
        {"by handle", [&](RoutineHandle single) { host->StopRoutine(single); }, {false, true, true, true}},
        {"by name: every routine of that name", [&](RoutineHandle) { host->StopRoutine("pair"); },
         {true, false, false, true}},
        {"all", [&](RoutineHandle) { host->StopAllRoutines(); }, {false, false, false, true}},
    };
    Host* other = GameObject::Create("Other")->AddComponent<Host>();
    for (const Case& test : cases) {
        a = b = c = d = {};
        const RoutineHandle handle = host->StartRoutine(Ticker(a), "single");
        host->StartRoutine(Ticker(b), "pair");
        host->StartRoutine(Ticker(c), "pair");
        other->StartRoutine(Ticker(d), "pair");  // another component's routines are its own
        Frame();
        test.stop(handle);
        Frames(2);
        const Probe* probes[] = {&a, &b, &c, &d};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(probes[i]->ticks, test.goesOn[i] ? 4 : 2) << test.what << ", routine " << i;
        EXPECT_EQ(host->IsRunning("pair"), test.goesOn[1]) << test.what;
        host->StopAllRoutines();
        other->StopAllRoutines();
    }
    EXPECT_EQ(engine.routines.Count(), 0u);
}

TEST_F(RoutineTest, DelayedAndRepeatingCallsUseGameTime) {
    std::vector<std::uint64_t> once, repeated;
    host->Invoke("once", 0.5, [&] { once.push_back(Time::frameCount()); });
    host->InvokeRepeating("again", 0.1, 0.2, [&] { repeated.push_back(Time::frameCount()); });
    EXPECT_TRUE(host->IsInvoking("once"));
    Frames(40);
    EXPECT_EQ(once, std::vector<std::uint64_t>{30});
    EXPECT_FALSE(host->IsInvoking("once"));
    EXPECT_EQ(repeated, (std::vector<std::uint64_t>{6, 18, 30}));
    host->CancelInvoke("again");
    Frames(40);
    EXPECT_EQ(repeated.size(), 3u);
    EXPECT_FALSE(host->IsInvoking("again"));
}

TEST_F(RoutineTest, NestedRoutinesRunAsStepsOfTheOuterOne) {
    host->StartRoutine(Outer(probe));
    Frames(5);
    EXPECT_EQ(probe.steps, (std::vector<std::string>{"outer", "inner", "inner", "quick", "outer again", "second",
                                                     "second", "outer done"}));
    EXPECT_EQ(probe.frames, (std::vector<std::uint64_t>{0, 0, 1, 2, 2, 2, 3, 4}));
    EXPECT_EQ(probe.freed, 3);

    // Stopped while the nested one waits: both frames go.
    probe = {};
    const RoutineHandle handle = host->StartRoutine(Outer(probe));
    Frame();
    host->StopRoutine(handle);
    EXPECT_EQ(probe.freed, 2);
    Frames(3);
    EXPECT_EQ(probe.steps.size(), 3u);
}

Routine StopsItself(Probe& probe, Host& host) {
    FrameGuard guard{probe.freed};
    probe.Note("before");
    host.StopAllRoutines();
    probe.Note("runs on to its wait");
    co_await NextFrame();
    probe.Note("never");
}

Routine Starter(Probe& probe, Host& host) {
    co_await NextFrame();
    host.StartRoutine(Ticker(probe));  // runs its first part at once, inside this resume
    probe.Note("started");
}

TEST_F(RoutineTest, RoutinesStartAndStopFromInsideRoutines) {
    host->StartRoutine(StopsItself(probe, *host));
    Frames(2);
    EXPECT_EQ(probe.steps, (std::vector<std::string>{"before", "runs on to its wait"}));
    EXPECT_EQ(probe.freed, 1);

    probe = {};
    host->StartRoutine(Starter(probe, *host));
    Frame();
    EXPECT_EQ(probe.ticks, 1);
    Frames(2);
    EXPECT_EQ(probe.ticks, 3);
    host->StopAllRoutines();
}

TEST_F(RoutineTest, CannotStartOnAnInactiveObject) {
    object->SetActive(false);
    const RoutineHandle handle = host->StartRoutine(Ticker(probe), "tick");
    EXPECT_FALSE(handle);
    EXPECT_EQ(probe.ticks, 0);
    EXPECT_FALSE(host->IsRunning("tick"));
}

/// Tries to start routines from its last calls, when it is about to go.
class LateStarter : public Component {
public:
    Probe* probe = nullptr;
    void OnDisable() override { StartRoutine(Ticker(*probe)); }
    void OnDestroy() override { StartRoutine(Ticker(*probe)); }
};

TEST_F(RoutineTest, RoutinesStartedWhileGoingDoNotOutliveTheirComponent) {
    struct Case {
        const char* what;
        std::function<void(LateStarter&)> destroy;
    };
    const Case cases[] = {
        {"object destroyed", [](LateStarter& c) { Destroy(&c.gameObject()); }},
        {"component destroyed", [](LateStarter& c) { Destroy(&c); }},
        {"object deactivated", [](LateStarter& c) { c.gameObject().SetActive(false); }},
    };
    for (const Case& c : cases) {
        probe = {};
        Ref<GameObject> going(GameObject::Create("Going"));
        auto* starter = going->AddComponent<LateStarter>();
        starter->probe = &probe;
        c.destroy(*starter);
        Frames(3);
        EXPECT_EQ(probe.ticks, 0) << c.what << ": nothing starts on a component on its way out";
        EXPECT_EQ(engine.routines.Count(), 0u) << c.what;
        if (going) Destroy(going.Get());
        Frames(1);
    }
}

TEST(RoutineEngineTest, EngineEndFreesWaitingRoutines) {
    Probe probe;
    {
        Engine engine;
        Host* host = GameObject::Create("Owner")->AddComponent<Host>();
        host->StartRoutine(Ticker(probe));
        engine.RunFrame(1.0 / 60.0);
        EXPECT_EQ(probe.freed, 0);
    }
    EXPECT_EQ(probe.freed, 1);
}

} // namespace
