#pragma once
#include <cstdint>
#include <random>

#include "Platform/Core/Math.h"

namespace Platform {

/// The game's random numbers: one seeded stream, so the same seed gives the same run.
class Random {
public:
    static void Seed(std::uint64_t seed);
    static std::uint64_t CurrentSeed() { return seed_; }
    /// Float in [min, max] (both included).
    static float Range(float min, float max);
    /// Integer in [min, max) (max excluded); min when the range is empty.
    static int Range(int min, int max);
    /// Float in [0, 1].
    static float value();
    static Vector3 insideUnitSphere();
    static Vector2 insideUnitCircle();
    static Vector3 onUnitSphere();

private:
    static inline std::mt19937_64 engine_{1};
    static inline std::uint64_t seed_ = 1;
};

} // namespace Platform
