#include "Gameplay/Levels/MultiDimensionalInt.h"

void MultiDimensionalInt::Bind(Platform::FieldVisitor& visitor) {
    Platform::Binder binder(visitor);
    binder("NpcCounts", NpcCounts)("NpcLoads", NpcLoads)("NpcDelay", NpcDelay)("NpcTypes", NpcTypes);
}
