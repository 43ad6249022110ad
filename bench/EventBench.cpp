// Raising a static event with 100 handlers: lambdas, and member functions of listeners.
#include "AllocationCounter.h"

#include "Platform/Core/Event.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace Platform;

// Times raising one event with this many handlers attached, so an iteration's time divided by 100
// approximates the cost per handler. Handlers are added before the timed loop, which only raises.
constexpr int handlerCount = 100;

struct Listener {
    int hits = 0;
    void OnShot(int damage) { hits += damage; }
};

void BM_RaiseEvent100Lambdas(benchmark::State& state) {
    Event<int> shot;
    int total = 0;
    for (int i = 0; i < handlerCount; ++i) shot.Add([&total](int damage) { total += damage; });
    // Read after the handlers are added, so allocations made by Add stay out of the per-raise
    // figure.
    const std::size_t before = Bench::AllocationCount();
    for (auto _ : state) shot.Raise(1);
    state.counters["allocs/raise"] =
        static_cast<double>(Bench::AllocationCount() - before) / static_cast<double>(state.iterations());
    state.counters["handlers"] = handlerCount;
    benchmark::DoNotOptimize(total);
}
BENCHMARK(BM_RaiseEvent100Lambdas);

void BM_RaiseEvent100Members(benchmark::State& state) {
    Event<int> shot;
    // Sized up front and never grown: the event is given pointers to these elements, which a
    // reallocation would leave dangling.
    std::vector<Listener> listeners(handlerCount);
    for (Listener& listener : listeners) shot.Add(&listener, &Listener::OnShot);
    for (auto _ : state) shot.Raise(1);
    state.counters["handlers"] = handlerCount;
    benchmark::DoNotOptimize(listeners.data());
}
BENCHMARK(BM_RaiseEvent100Members);

} // namespace
