#pragma once
#include <vector>

#include "Menus/Session/Weather.h"
#include "Menus/Session/WeatherType.h"
#include "Platform/Core/Component.h"

/// Holds the gameplay scene's weather presets and applies the one a level asks for, once per level
/// set-up (the gameplay hub passes the level's weatherType).
class WeatherManager final : public Platform::Component {
public:
    std::vector<Weather> weathers;

    /// The scene's manager, registered when it is created; nullptr when the scene has none.
    static inline WeatherManager* instance = nullptr;

    /// Applies the first preset of that type; Random applies one of the presets drawn at random,
    /// never the last one of the list. A type without a preset changes nothing.
    void SetWeather(WeatherType weatherType);
    /// Puts the preset's sky and fog in force and switches its objects and rain effect on. Nothing is
    /// switched off: objects of other presets keep the state the scene gave them.
    void ApplyWeather(const Weather& weather);

    void Bind(Platform::Binder& binder) override;
    void Awake() override;
    void OnDestroy() override;
    ~WeatherManager() override;

private:
    /// The preset SetWeather(weatherType) applies, or nullptr.
    const Weather* Choose(WeatherType weatherType) const;
    void Unregister();
};
