/*
 * Turns a seed into repeatable 2D noise. The constructor shuffles a byte table, and both kinds of
 * noise hash integer cell coordinates through it. The fractal sums call them once per octave and
 * divide by the summed amplitudes. The methods only read the table, so equal inputs give equal
 * results.
 */
#include "Platform/Generated/Noise.h"

#include <cmath>
#include <numeric>

#include "Platform/Generated/RecipeRandom.h"

namespace Platform {
namespace {

// Quintic ease with zero slope and curvature at 0 and 1, so neighbouring cells join without
// creases.
float Fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }
// A plain cast rounds towards zero and would put -0.3 in cell 0 instead of -1.
int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }

constexpr float gradients[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {0.7071f, 0.7071f}, {-0.7071f, 0.7071f},
                                   {0.7071f, -0.7071f}, {-0.7071f, -0.7071f}};

} // namespace

Noise::Noise(std::uint64_t seed) {
    std::array<std::uint8_t, 256> table{};
    std::iota(table.begin(), table.end(), 0);
    RecipeRandom random(seed);
    for (int i = 255; i > 0; --i) std::swap(table[i], table[random.Range(0, i + 1)]);
    // The table is stored twice, so an index masked with 511 reads the same byte as one masked
    // with 255.
    for (int i = 0; i < 512; ++i) permutation_[i] = table[i & 255];
}

float Noise::Lattice(int x, int y) const {
    return permutation_[(permutation_[x & 255] + y) & 511] / 127.5f - 1.0f;
}

float Noise::Value(float x, float y, int period) const {
    const int x0 = FloorToInt(x), y0 = FloorToInt(y);
    const float fx = Fade(x - x0), fy = Fade(y - y0);
    // % keeps the sign, hence the second step: with period 4, -1 gives -1, then 3.
    auto wrap = [period](int v) { return period > 0 ? ((v % period) + period) % period : v; };
    const int xa = wrap(x0), xb = wrap(x0 + 1), ya = wrap(y0), yb = wrap(y0 + 1);
    const float top = Lattice(xa, ya) + (Lattice(xb, ya) - Lattice(xa, ya)) * fx;
    const float bottom = Lattice(xa, yb) + (Lattice(xb, yb) - Lattice(xa, yb)) * fx;
    return top + (bottom - top) * fy;
}

float Noise::Simplex(float x, float y) const {
    constexpr float skew = 0.36602540378f, unskew = 0.21132486540f;
    const float s = (x + y) * skew;
    const int i = FloorToInt(x + s), j = FloorToInt(y + s);
    const float t = (i + j) * unskew;
    const float x0 = x - (i - t), y0 = y - (j - t);
    const int i1 = x0 > y0 ? 1 : 0, j1 = x0 > y0 ? 0 : 1;
    const float corners[3][2] = {{x0, y0}, {x0 - i1 + unskew, y0 - j1 + unskew},
                                 {x0 - 1 + 2 * unskew, y0 - 1 + 2 * unskew}};
    const int offsets[3][2] = {{0, 0}, {i1, j1}, {1, 1}};
    float sum = 0;
    for (int c = 0; c < 3; ++c) {
        const float cx = corners[c][0], cy = corners[c][1];
        float falloff = 0.5f - cx * cx - cy * cy;
        // Must come before the squaring, which would turn a negative falloff into a positive
        // contribution.
        if (falloff <= 0) continue;
        const int g = permutation_[(permutation_[(i + offsets[c][0]) & 255] + j + offsets[c][1]) & 511] & 7;
        falloff *= falloff;
        sum += falloff * falloff * (gradients[g][0] * cx + gradients[g][1] * cy);
    }
    return 70.0f * sum;
}

float Noise::Fractal(float x, float y, int octaves, float lacunarity, float gain) const {
    float sum = 0, amplitude = 1, total = 0, frequency = 1;
    for (int o = 0; o < octaves; ++o) {
        // Simplex is 0 at the origin, so without the shift every octave would vanish there
        // together.
        sum += amplitude * Simplex(x * frequency + o * 17.3f, y * frequency - o * 9.1f);
        total += amplitude;
        amplitude *= gain;
        frequency *= lacunarity;
    }
    return total > 0 ? sum / total : 0;
}

float Noise::FractalValue(float x, float y, int octaves, int period, float gain) const {
    float sum = 0, amplitude = 1, total = 0;
    int frequency = 1;
    for (int o = 0; o < octaves; ++o) {
        // The period grows with the frequency: period 6 wraps after 12 cells in the second octave,
        // still 6 input units.
        sum += amplitude * Value(x * frequency, y * frequency, period * frequency);
        total += amplitude;
        amplitude *= gain;
        frequency *= 2;
    }
    return total > 0 ? sum / total : 0;
}

float Noise::Ridged(float x, float y, int octaves) const {
    float sum = 0, amplitude = 1, total = 0, frequency = 1;
    for (int o = 0; o < octaves; ++o) {
        sum += amplitude * (1.0f - std::abs(Simplex(x * frequency, y * frequency)));
        total += amplitude;
        amplitude *= 0.5f;
        frequency *= 2;
    }
    return total > 0 ? sum / total : 0;
}

} // namespace Platform
