#pragma once
#include <functional>
#include <string>
#include <vector>

#include "Platform/Generated/RecipeNode.h"
#include "Platform/Render/Mesh.h"
#include "Platform/Render/Texture.h"

namespace Platform {

/// The game's pictures, painted from recipes/pictures.json: the scope overlay, the crosshairs,
/// the on-screen buttons, the store and HUD icons, the weapon silhouettes (drawn from the rifle
/// models), the blood and broken-glass overlays and the sky's cloud and star layers.
/// docs/generated-content.md lists the names and sizes.
class PictureGenerator {
public:
    static std::vector<std::string> Names();
    /// Rifle silhouettes need the rifle's whole mesh: rifleMesh(n) for "Icon/Rifle<n>".
    static Texture Make(const RecipeNode& recipe, const std::string& name, const std::function<Mesh(int)>& rifleMesh);
};

} // namespace Platform
