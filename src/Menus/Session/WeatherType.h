#pragma once
#include <cstdint>

#include "Platform/Core/Binder.h"

/// The weather a level is played under. Random picks one of the weather manager's presets.
enum class WeatherType : std::int32_t {
    Cloudy = 0,
    Thunderstorm = 1,
    Rainfall = 2,
    RainfallAndThunderstorm = 3,
    Snowfall = 4,
    Random = 5,
};

SNIPER_ENUM_NAMES(WeatherType, {"Cloudy", WeatherType::Cloudy}, {"Thunderstorm", WeatherType::Thunderstorm},
                  {"Rainfall", WeatherType::Rainfall},
                  {"RainfallAndThunderstorm", WeatherType::RainfallAndThunderstorm},
                  {"Snowfall", WeatherType::Snowfall}, {"Random", WeatherType::Random});
