#include "Targets/SetDestinationWanderer.h"

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Random.h"

SNIPER_COMPONENT(SetDestinationWanderer);

void SetDestinationWanderer::Bind(Platform::Binder& binder) { binder("Destinations", Destinations); }

void SetDestinationWanderer::OnEnable() {
    NavMeshObj = GetComponent<Platform::NavMeshAgent>();
    if (!NavMeshObj) {
        Platform::Log::Write("SetDestinationWanderer: " + gameObject().Path() + " has no NavMeshAgent");
        return;
    }
    if (Destinations.empty()) return;  // nowhere to go
    StartRoutine(Wanderer(), "Wanderer");
}

Platform::Routine SetDestinationWanderer::Wanderer() {
    std::size_t index = 0;
    while (true) {
        Platform::NavMeshAgent* agent = NavMeshObj.Get();
        if (!agent || Destinations.empty()) co_return;
        if (index >= Destinations.size()) index = 0;
        // A destination that is gone is passed over after the same pause.
        if (Platform::Transform* destination = Destinations[index].Get()) agent->SetDestination(destination->position());
        co_await Platform::WaitForSecondsRealtime(Platform::Random::Range(5, 10));
        // Wraps to the first after the last: with three destinations the order is 0, 1, 2, 0.
        index = (index + 1) % Destinations.size();
    }
}
