#pragma once
#include <vector>

#include "Platform/Core/Component.h"
#include "Platform/Core/Transform.h"
#include "Platform/Navigation/NavMeshAgent.h"

/// Walks the navigation agent on its object round a fixed list of destinations, in order,
/// pausing 5 to 9 whole seconds of real time at each. It does not wait for the agent to arrive:
/// after the pause it heads for the next destination wherever it is.
class SetDestinationWanderer final : public Platform::Component {
public:
    std::vector<Platform::Ref<Platform::Transform>> Destinations;

    void Bind(Platform::Binder& binder) override;
    void OnEnable() override;

    Platform::Routine Wanderer();

private:
    Platform::Ref<Platform::NavMeshAgent> NavMeshObj;
};
