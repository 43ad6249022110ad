#include "Platform/Render/detail/SceneState.h"

#include <algorithm>
#include <cctype>

#include "Platform/Core/Engine.h"
#include "Platform/Core/Scene.h"

namespace Platform::detail {
namespace {
bool SameName(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}
} // namespace

SceneState::SceneState() {
    for (const SkyMaterial& sky : SkyMaterial::BuiltIns()) skies_.push_back(std::make_unique<SkyMaterial>(sky));
    current_ = this;
}

SceneState::~SceneState() {
    if (current_ == this) current_ = nullptr;
}

SceneState& SceneState::Current() { return current_ ? *current_ : Engine::Current().System<SceneState>(); }

SkyMaterial* SceneState::FindSky(std::string_view name) {
    for (auto& sky : skies_)
        if (SameName(sky->name, name)) return sky.get();
    return nullptr;
}

SkyMaterial& SceneState::DefineSky(const SkyMaterial& material) {
    if (SkyMaterial* existing = FindSky(material.name)) {
        *existing = material;
        return *existing;
    }
    skies_.push_back(std::make_unique<SkyMaterial>(material));
    return *skies_.back();
}

std::vector<std::string> SceneState::SkyNames() const {
    std::vector<std::string> names;
    for (const auto& sky : skies_) names.push_back(sky->name);
    return names;
}

void SceneState::SceneUnloading(Scene& scene) {
    if (scene.kind() == Scene::Kind::Regular) renderSettings = RenderSettings{};
}

} // namespace Platform::detail
