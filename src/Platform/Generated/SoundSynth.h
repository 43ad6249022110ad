#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Platform/Generated/RecipeNode.h"

namespace Platform {

/// Synthesises a sound effect from its recipe (an entry of recipes/sounds.json): layers of
/// oscillators (sine, triangle, square, saw, FM) and noise, each with a pitch glide, vibrato,
/// tremolo, an attack-decay-release envelope, a swept filter (low, high or band pass) and
/// repeats (chirps, coin chimes, giggles). The mix is scaled to the recipe's peak. Mono float
/// samples; the same recipe always gives the same samples.
class SoundSynth {
public:
    static std::vector<float> Render(const RecipeNode& sound, int rate, std::uint64_t seed);
};

} // namespace Platform
