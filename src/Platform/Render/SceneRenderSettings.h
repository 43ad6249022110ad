#pragma once
#include <vector>

#include "Platform/Core/Component.h"
#include "Platform/Render/RenderSettings.h"
#include "Platform/Render/SkyMaterial.h"

namespace Platform {

/// A scene's own ambient light, fog and sky, written in scene data as a component of type
/// "RenderSettings" with RenderSettings' field names. When its object wakes it first adds the
/// skies it defines to the library, then puts its settings in force (RenderSettings::Current()).
class SceneRenderSettings final : public Component {
public:
    RenderSettings settings;
    /// Skies this scene adds to the library (or retunes, by name) before picking one.
    std::vector<SkyMaterial> skies;

    void Awake() override { Apply(); }
    /// Puts the settings in force again (a scene event or a script may call it).
    void Apply();

    void Bind(Binder& binder) override;
};

} // namespace Platform
