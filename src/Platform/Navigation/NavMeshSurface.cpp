#include "Platform/Navigation/NavMeshSurface.h"

#include "Platform/Navigation/Navigation.h"

namespace Platform {

SNIPER_COMPONENT(NavMeshSurface);

void NavMeshSurface::Bind(Binder& binder) {
    binder("agentRadius", agentRadius)("agentHeight", agentHeight)("maxSlope", maxSlope)("stepHeight", stepHeight)(
        "cellSize", cellSize, Range{0.05, 10})("tileSize", tileSize, Range{16, 1024})("layerMask", layerMask)("primitivesWalkable", primitivesWalkable);
    binder.Operation("BuildNavMesh", this, &NavMeshSurface::BuildNavMesh);
}

void NavMeshSurface::OnEnable() { Navigation::Get().MarkDirty(); }
void NavMeshSurface::OnDisable() { Navigation::Get().MarkDirty(); }

void NavMeshSurface::BuildNavMesh() {
    Navigation& navigation = Navigation::Get();
    navigation.MarkDirty();
    navigation.Build();
}

} // namespace Platform
