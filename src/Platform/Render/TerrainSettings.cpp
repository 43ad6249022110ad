#include "Platform/Render/TerrainSettings.h"

namespace Platform {

SNIPER_COMPONENT_NAMED(TerrainSettings, "Terrain");

void TerrainSettings::Bind(Binder& binder) {
    binder("size", size)("heightmap", heightmap, AssetKind::Picture)("texture", texture, AssetKind::Picture)("detailObjectDistance", detailObjectDistance)(
        "detailObjectDensity", detailObjectDensity)("treeDistance", treeDistance)(
        "treeBillboardDistance", treeBillboardDistance)("basemapDistance", basemapDistance)(
        "heightmapPixelError", heightmapPixelError)("drawTreesAndFoliage", drawTreesAndFoliage);
}

} // namespace Platform
