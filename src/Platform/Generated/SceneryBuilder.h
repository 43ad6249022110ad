#pragma once
#include <string>
#include <vector>

#include "Platform/Generated/ModelSpec.h"
#include "Platform/Generated/RecipeNode.h"

namespace Platform {

/// Trees (pine and broadleaf), rocks and grass tufts for instancing, from recipes/scenery.json:
/// a few seeded variants of each kind, each one mesh on the template's root
/// ("Scenery/Pine/1" in prefabs/scenery/Pine1.json), standing on the origin. Trees and rocks
/// carry a collider so shots and the player meet them; grass has none.
class SceneryBuilder {
public:
    /// The kinds of the recipe ("Pine", "Broadleaf", "Rock", "Grass") and how many variants each has.
    struct Kind {
        std::string name;
        int variants;
    };
    static std::vector<Kind> Kinds(const RecipeNode& recipe);
    /// Variant number from 1.
    static ModelSpec Build(const RecipeNode& recipe, const std::string& kind, int variant);
};

} // namespace Platform
