#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Core/EngineSystem.h"
#include "Platform/Render/RenderSettings.h"
#include "Platform/Render/SkyMaterial.h"

namespace Platform::detail {

/// The engine's scene-wide drawing state: the render settings in force and the sky library.
/// Made with the first use in each engine; the render settings go back to their defaults when a
/// regular scene is unloaded, that is before the next scene's objects wake.
class SceneState final : public EngineSystem {
public:
    SceneState();
    ~SceneState() override;
    static SceneState& Current();

    RenderSettings renderSettings;

    SkyMaterial* FindSky(std::string_view name);
    SkyMaterial& DefineSky(const SkyMaterial& material);
    std::vector<std::string> SkyNames() const;

    void SceneUnloading(Scene& scene) override;

private:
    std::vector<std::unique_ptr<SkyMaterial>> skies_;  // by pointer: what Find returned stays put
    static inline SceneState* current_ = nullptr;
};

} // namespace Platform::detail
