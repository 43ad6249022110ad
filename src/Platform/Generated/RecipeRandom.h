#pragma once
#include <cstdint>
#include <string_view>

namespace Platform {

/// A small seeded random stream for generated content (splitmix64). Each recipe makes its own,
/// so what one generator draws never shifts another's output or the game's Random stream, and
/// the same seed gives the same numbers on every machine (no standard-library distributions).
class RecipeRandom {
public:
    explicit RecipeRandom(std::uint64_t seed) : state_(seed) {}
    /// A seed from a name and a number, so "Deer" and "Boar" with seed 1 differ.
    static std::uint64_t SeedOf(std::string_view name, std::uint64_t seed = 0);

    std::uint64_t Next();
    /// In [0, 1).
    float Value();
    /// In [min, max).
    float Range(float min, float max) { return min + (max - min) * Value(); }
    /// Integer in [min, max); min when the range is empty.
    int Range(int min, int max);
    /// In [-1, 1).
    float Signed() { return Value() * 2.0f - 1.0f; }

private:
    std::uint64_t state_;
};

} // namespace Platform
