#pragma once
#include <string>

#include "Platform/Core/Component.h"
#include "Platform/Core/Math.h"

namespace Platform {

/// How much of a terrain the renderer draws, written in scene data as a component of type "Terrain":
/// the ground itself (its heights come from the TerrainCollider on the same object, or the heightmap
/// asset), the grass and small detail objects near the camera, and the trees.
class TerrainSettings final : public Component {
public:
    /// Width (x), greatest height (y) and length (z) in metres, from the object's position along +X and +Z.
    Vector3 size{100, 10, 100};
    /// Asset name of a greyscale height image; empty takes the heights of the TerrainCollider.
    std::string heightmap;
    /// Asset name of the ground's colour texture.
    std::string texture;

    /// Metres from the camera within which grass and detail objects are drawn.
    float detailObjectDistance = 80;
    /// Share of the detail objects drawn, 0 to 1.
    float detailObjectDensity = 1;
    /// Metres within which trees are drawn at all.
    float treeDistance = 2000;
    /// Metres beyond which trees are drawn as flat pictures.
    float treeBillboardDistance = 50;
    /// Metres beyond which the ground is drawn with its low-detail base texture.
    float basemapDistance = 1000;
    /// Screen pixels of error allowed when simplifying the ground far away (more is coarser).
    float heightmapPixelError = 5;
    bool drawTreesAndFoliage = true;

    void Bind(Binder& binder) override;
};

} // namespace Platform
