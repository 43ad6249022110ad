#pragma once
#include <string>

#include "Platform/Generated/ModelSpec.h"
#include "Platform/Generated/RecipeNode.h"

namespace Platform {

/// Models written out part by part in their recipe (vehicles, rifles, and the extras such as
/// antlers that animal recipes add): shapes, parts, colliders and simple clips (spins, slides).
///
///   {"name": "Jeep", "meshPrefix": "Vehicle/Jeep", "template": "prefabs/vehicles/Jeep.json",
///    "layer": 0, "tag": "Vehicle",
///    "parts": [{"name": "Body", "position": [0, 0.6, 0], "shapes": [SHAPE...],
///               "colliders": [{"type": "BoxCollider", "center": [...], "size": [...]}]},
///              {"name": "WheelFL", "parent": "Body", ...}],
///    "clips": [{"name": "Drive", "length": 0.5, "spin": [{"part": "WheelFL", "axis": [1, 0, 0], "turns": 1}]},
///              {"name": "Fire", "length": 0.3, "wrapMode": "Once",
///               "slide": [{"part": "Bolt", "offset": [0, 0, -0.08], "at": 0.1}]}]}
///
/// SHAPE: {"kind": "box"|"frustum"|"ellipsoid"|"wedge"|"lumpy", "centre": [x, y, z], "size": [x, y, z],
///         "rotation": [x, y, z], "taper": 1, "segments": 6, "rings": 5, "colour": "#RRGGBB" or a palette name,
///         "mirror": false (also adds a copy mirrored in x)}
class PartsRecipe {
public:
    static ModelSpec Read(const RecipeNode& recipe);
    /// Adds one shape entry (and its mirror image when asked) to a list.
    static void ReadShape(const RecipeNode& node, std::vector<ShapeSpec>& shapes);
    static ColliderSpec ReadCollider(const RecipeNode& node);
};

} // namespace Platform
