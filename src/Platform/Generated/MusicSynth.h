#pragma once
#include <cstdint>
#include <vector>

#include "Platform/Generated/RecipeNode.h"

namespace Platform {

/// A music loop from its recipe (an entry of recipes/music.json): a chord per bar played by a
/// soft detuned pad, a bass line, an arpeggio and a drum pattern, at the recipe's tempo. Every
/// note that rings past the end of the loop wraps round to its start, so the loop joins
/// seamlessly. Interleaved stereo float samples, exactly bars × beats × 60 / bpm seconds long.
class MusicSynth {
public:
    static std::vector<float> Render(const RecipeNode& track, int rate, std::uint64_t seed);
    /// Frames in the loop.
    static std::int64_t Frames(const RecipeNode& track, int rate);
};

} // namespace Platform
