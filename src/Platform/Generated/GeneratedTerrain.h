#pragma once
#include <string>

#include "Platform/Core/Component.h"

namespace Platform {

/// Makes its object's ground from a terrain recipe when it wakes: the TerrainCollider on the
/// object (added when missing) takes the recipe's height field and size, and the MeshFilter
/// draws the matching "Terrain/NAME" mesh. Put it before the collider in scene data.
class GeneratedTerrain final : public Component {
public:
    /// Asset path of the recipe ("recipes/terrain/Forest.json").
    std::string recipe;

    void Bind(Binder& binder) override;
    std::string CheckData() const override;
    void Awake() override;
};

} // namespace Platform
