#include "Menus/QualityManager.h"

#include "Platform/Core/Log.h"
#include "Platform/Render/TerrainSettings.h"
#include "Platform/Services/Device.h"

SNIPER_COMPONENT(QualityManager);

void QualityManager::Bind(Platform::Binder& binder) { binder("Env_Terrain", Env_Terrain); }

void QualityManager::Start() {
    // The limit itself counts as low: 3072 is reduced, 3073 keeps the scene's values.
    if (Platform::Device::SystemMemorySize() > lowMemoryMegabytes) return;
    Platform::GameObject* terrainObject = Env_Terrain.Get();
    // Null for a missing object and for one without terrain settings, so one test covers both.
    Platform::TerrainSettings* terrain = terrainObject ? terrainObject->GetComponent<Platform::TerrainSettings>() : nullptr;
    if (!terrain) {
        Platform::Log::Write("QualityManager: no terrain to reduce on " + gameObject().Path());
        return;
    }
    terrain->detailObjectDistance = reducedDetailObjectDistance;
    terrain->detailObjectDensity = reducedDetailObjectDensity;
    terrain->treeDistance = reducedTreeDistance;
    terrain->treeBillboardDistance = reducedTreeBillboardDistance;
}
