#pragma once
#include <vector>

#include "Platform/Core/Binder.h"
#include "Platform/Core/GameObject.h"

/// Counts, loads, delays and templates of people per wave, kept as scene data; nothing reads it.
struct MultiDimensionalInt {
    std::vector<int> NpcCounts;
    std::vector<int> NpcLoads;
    std::vector<float> NpcDelay;
    std::vector<Platform::Ref<Platform::GameObject>> NpcTypes;

    void Bind(Platform::FieldVisitor& visitor);
};
