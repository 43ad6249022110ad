#include "Platform/Render/SceneRenderSettings.h"

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"

namespace Platform {

SNIPER_COMPONENT_NAMED(SceneRenderSettings, "RenderSettings");

void SceneRenderSettings::Apply() {
    for (const SkyMaterial& sky : skies) {
        if (sky.name.empty()) Log::Warn("RENDER: " + gameObject().Path() + ": a sky without a name is left out");
        else SkyMaterial::Define(sky);
    }
    if (!settings.skybox.empty() && !SkyMaterial::Find(settings.skybox))
        Log::Warn("RENDER: " + gameObject().Path() + ": no sky material named '" + settings.skybox +
                  "'; the scene has no sky");
    RenderSettings::Current() = settings;
}

void SceneRenderSettings::Bind(Binder& binder) {
    settings.Bind(binder.Visitor());
    binder("skies", skies).Operation("Apply", this, &SceneRenderSettings::Apply);
}

} // namespace Platform
