// One frame of a busy scene: 10,000 active objects, each with a component that has a tiny Update
// and a routine. Beside it, the floor: the same number of bare virtual calls and coroutine resumes.
// Counters: allocs/frame (heap allocations per frame once running; the goal is zero).
// Also: switching away from such a scene.
#include "AllocationCounter.h"

#include "Platform/Core/Component.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Routine.h"

#include <benchmark/benchmark.h>

#include <coroutine>
#include <memory>
#include <vector>

namespace {

using namespace Platform;

constexpr int objectCount = 10000;
constexpr double frameStep = 1.0 / 60.0;

class Spinner : public Component {
public:
    float angle = 0;
    void Update() override { angle += 1.0f; }
};

Routine WaitLong() {
    for (;;) co_await WaitForSeconds(1000);
}

Routine EveryFrame(int& ticks) {
    for (;;) {
        ++ticks;
        co_await NextFrame();
    }
}

void ReportAllocations(benchmark::State& state, std::size_t before) {
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocs/frame"] = static_cast<double>(Bench::AllocationCount() - before) / frames;
    state.counters["objects"] = objectCount;
}

/// Every object's routine waits (the usual case: a timer far off).
void BM_Frame10kObjectsWaitingRoutines(benchmark::State& state) {
    Engine engine;
    for (int i = 0; i < objectCount; ++i) {
        auto* spinner = GameObject::Create("Spinner")->AddComponent<Spinner>();
        spinner->StartRoutine(WaitLong());
    }
    for (int i = 0; i < 3; ++i) engine.RunFrame(frameStep);  // starts done, lists settled
    const std::size_t before = Bench::AllocationCount();
    for (auto _ : state) engine.RunFrame(frameStep);
    ReportAllocations(state, before);
}
BENCHMARK(BM_Frame10kObjectsWaitingRoutines)->Unit(benchmark::kMicrosecond);

/// Every object's routine resumes each frame.
void BM_Frame10kObjectsResumingRoutines(benchmark::State& state) {
    Engine engine;
    int ticks = 0;
    for (int i = 0; i < objectCount; ++i) {
        auto* spinner = GameObject::Create("Spinner")->AddComponent<Spinner>();
        spinner->StartRoutine(EveryFrame(ticks));
    }
    for (int i = 0; i < 3; ++i) engine.RunFrame(frameStep);
    const std::size_t before = Bench::AllocationCount();
    for (auto _ : state) engine.RunFrame(frameStep);
    ReportAllocations(state, before);
    benchmark::DoNotOptimize(ticks);
}
BENCHMARK(BM_Frame10kObjectsResumingRoutines)->Unit(benchmark::kMicrosecond);

/// Switching away from a scene of 10,000 objects with a routine each: every disable and destroy call,
/// every routine stopped, every object freed.
void BM_SceneSwitch10kObjects(benchmark::State& state) {
    Engine engine;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < objectCount; ++i) {
            auto* spinner = GameObject::Create("Spinner")->AddComponent<Spinner>();
            spinner->StartRoutine(WaitLong());
        }
        engine.RunFrame(frameStep);
        state.ResumeTiming();
        engine.scenes.StartEmpty("Next");
    }
    state.counters["objects"] = objectCount;
}
BENCHMARK(BM_SceneSwitch10kObjects)->Unit(benchmark::kMillisecond);

// ---- the floor ----

struct Ticking {
    virtual ~Ticking() = default;
    virtual void Tick() = 0;
};
struct Ticker final : Ticking {
    float angle = 0;
    void Tick() override { angle += 1.0f; }
};

/// The least a coroutine can be: suspends at each co_await, resumed by hand.
struct BareTask {
    struct promise_type {
        BareTask get_return_object() { return {std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() {}
    };
    std::coroutine_handle<promise_type> handle;
};

BareTask Bare(int& ticks) {
    for (;;) {
        ++ticks;
        co_await std::suspend_always{};
    }
}

void BM_Floor10kVirtualCallsAndResumes(benchmark::State& state) {
    std::vector<std::unique_ptr<Ticking>> objects;
    std::vector<std::coroutine_handle<>> routines;
    int ticks = 0;
    for (int i = 0; i < objectCount; ++i) {
        objects.push_back(std::make_unique<Ticker>());
        routines.push_back(Bare(ticks).handle);
    }
    for (auto _ : state) {
        for (auto& object : objects) object->Tick();
        for (auto routine : routines) routine.resume();
        benchmark::ClobberMemory();
    }
    for (auto routine : routines) routine.destroy();
    benchmark::DoNotOptimize(ticks);
    state.counters["objects"] = objectCount;
}
BENCHMARK(BM_Floor10kVirtualCallsAndResumes)->Unit(benchmark::kMicrosecond);

} // namespace
