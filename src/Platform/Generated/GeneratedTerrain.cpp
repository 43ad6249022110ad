#include "Platform/Generated/GeneratedTerrain.h"

#include "Platform/Core/AssetPaths.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Generated/GeneratedContent.h"
#include "Platform/Generated/TerrainField.h"
#include "Platform/Physics/TerrainCollider.h"
#include "Platform/Render/MeshFilter.h"

namespace Platform {

SNIPER_COMPONENT(GeneratedTerrain);

void GeneratedTerrain::Bind(Binder& binder) { binder("recipe", recipe); }

// A terrain without its recipe would leave the level without ground.
std::string GeneratedTerrain::CheckData() const {
    if (recipe.empty()) return {};  // set by code after loading
    if (!AssetPaths::Current().Resolve(recipe)) return "recipe: no recipe file '" + recipe + "'";
    return {};
}

void GeneratedTerrain::Awake() {
    std::string error;
    const auto field = GeneratedContent::RegisterAll().Terrain(recipe, error);
    // A failed recipe logs a warning, and the return comes before any component is added or
    // changed.
    if (!field) {
        Log::Warn(gameObject().Path() + ": " + error);
        return;
    }
    auto* collider = GetComponent<TerrainCollider>();
    if (!collider) collider = gameObject().AddComponent<TerrainCollider>();
    field->ApplyTo(*collider);
    auto* filter = GetComponent<MeshFilter>();
    if (!filter) filter = gameObject().AddComponent<MeshFilter>();
    filter->mesh = "Terrain/" + field->name;
}

} // namespace Platform
