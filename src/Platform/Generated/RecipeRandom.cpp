/*
 * Derives a seed from a name and a number by FNV-1a, and moves one 64-bit state on with each Next,
 * so results depend on the order of draws.
 */
#include "Platform/Generated/RecipeRandom.h"

namespace Platform {

std::uint64_t RecipeRandom::SeedOf(std::string_view name, std::uint64_t seed) {
    std::uint64_t hash = 1469598103934665603ull ^ (seed * 0x9E3779B97F4A7C15ull);  // FNV-1a over the name
    for (const char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return hash;
}

std::uint64_t RecipeRandom::Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// The top 24 bits fit a float exactly, so the largest result, 16777215/16777216, stays below 1.
float RecipeRandom::Value() { return static_cast<float>(Next() >> 40) / static_cast<float>(1ull << 24); }

int RecipeRandom::Range(int min, int max) {
    // Nothing is drawn here, so the stream does not advance.
    if (max <= min) return min;
    return min + static_cast<int>(Next() % static_cast<std::uint64_t>(max - min));
}

} // namespace Platform
