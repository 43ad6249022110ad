#include "Menus/Session/WeatherManager.h"

#include <string>

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Random.h"
#include "Platform/Render/RenderSettings.h"
#include "Platform/Render/SkyMaterial.h"

using Platform::Log;

SNIPER_COMPONENT(WeatherManager);

WeatherManager::~WeatherManager() { Unregister(); }

void WeatherManager::Bind(Platform::Binder& binder) {
    binder("weathers", weathers);
    binder.Operation("SetWeather", this, &WeatherManager::SetWeather);
}

void WeatherManager::Awake() { instance = this; }

void WeatherManager::OnDestroy() { Unregister(); }

void WeatherManager::Unregister() {
    if (instance == this) instance = nullptr;
}

void WeatherManager::SetWeather(WeatherType weatherType) {
    if (const Weather* weather = Choose(weatherType)) ApplyWeather(*weather);
}

const Weather* WeatherManager::Choose(WeatherType weatherType) const {
    if (weatherType == WeatherType::Random) {
        // An empty list has nothing to draw from: the scene keeps its own sky and fog.
        if (weathers.empty()) {
            Log::Write("WeatherManager: no weather presets, Random weather skipped");
            return nullptr;
        }
        // Drawn from all but the last preset (a list of one gives its only preset).
        const int count = static_cast<int>(weathers.size());
        return &weathers[static_cast<std::size_t>(Platform::Random::Range(0, count - 1))];
    }
    for (const Weather& weather : weathers)
        if (weather.weatherType == weatherType) return &weather;
    return nullptr;
}

void WeatherManager::ApplyWeather(const Weather& weather) {
    Platform::RenderSettings& settings = Platform::RenderSettings::Current();
    if (!weather.skybox.empty() && !Platform::SkyMaterial::Find(weather.skybox))
        Log::Write("WeatherManager: no sky material named '" + weather.skybox + "'");
    settings.skybox = weather.skybox;
    settings.fog = weather.useFog;
    settings.fogColor = weather.fogColor;
    settings.fogDensity = weather.fogDensity;
    for (const auto& essential : weather.weatherEssentials)
        if (Platform::GameObject* object = essential.Get()) object->SetActive(true);
    if (RainCameraEffect* rain = weather.rainScript.Get()) rain->SetEnabled(true);
}
