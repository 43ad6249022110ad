#pragma once
#include <array>
#include <cstdint>

namespace Platform {

/// Seeded 2D noise for height fields, clouds and pictures: value noise and simplex noise in
/// about [-1, 1], and fractal sums of octaves. Optional wrapping makes a picture tile.
class Noise {
public:
    explicit Noise(std::uint64_t seed);

    /// Smoothly interpolated lattice values; with period > 0 it repeats every period units.
    float Value(float x, float y, int period = 0) const;
    float Simplex(float x, float y) const;
    /// Sum of octaves of simplex noise, each twice the frequency and `gain` times the amplitude
    /// of the last, scaled back to about [-1, 1].
    float Fractal(float x, float y, int octaves, float lacunarity = 2.0f, float gain = 0.5f) const;
    /// The same with value noise that tiles every period units at the first octave.
    float FractalValue(float x, float y, int octaves, int period, float gain = 0.5f) const;
    /// 1 - |simplex| summed over octaves: sharp crests for ridges and cracks.
    float Ridged(float x, float y, int octaves) const;

private:
    float Lattice(int x, int y) const;
    std::array<std::uint8_t, 512> permutation_{};
};

} // namespace Platform
