#include "Platform/Generated/TerrainField.h"

#include <algorithm>
#include <cmath>

#include "Platform/Generated/MeshBuilder.h"
#include "Platform/Generated/Noise.h"
#include "Platform/Generated/RecipeRandom.h"
#include "Platform/Physics/TerrainCollider.h"

namespace Platform {
namespace {

// t may lie outside 0 to 1, which lets callers pass a slope difference unclamped; the result is
// opaque.
Color Mix(const Color& a, const Color& b, float t) {
    t = Mathf::Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

} // namespace

TerrainField TerrainField::Generate(const RecipeNode& recipe) {
    TerrainField field;
    field.name = recipe.Text("name");
    field.size = recipe.Vec3("size", {400, 40, 400});
    field.resolution = recipe.Integer("resolution", 129, 2, 1025);
    const auto seed = static_cast<std::uint64_t>(recipe.Integer("seed", 1));
    const RecipeNode noise = recipe["noise"];
    const float scale = std::max(1.0f, noise.Number("scale", 150));
    const int octaves = noise.Integer("octaves", 5, 1, 10);
    const float gain = noise.Number("gain", 0.5f);
    const float ridges = noise.Number("ridges", 0.25f);
    const float exponent = noise.Number("exponent", 1.3f);
    const float base = noise.Number("base", 0.05f);
    const RecipeNode basin = recipe["basin"];
    const Vector3 basinCentre = basin.Vec3("centre", {0.5f, 0, 0.5f});
    const float basinRadius = basin.Number("radius", 0);
    const float basinFlatness = basin.Number("flatness", 0.8f);
    const float basinHeight = basin.Number("height", 0.15f);
    const float rim = recipe.Number("rim", 0);  // raises the edges: a valley the eye cannot see out of
    const Noise generator(RecipeRandom::SeedOf(field.name, seed));
    const int n = field.resolution;
    field.heights.resize(static_cast<std::size_t>(n * n));
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) {
            const float u = static_cast<float>(x) / (n - 1), v = static_cast<float>(z) / (n - 1);
            const float wx = u * field.size.x / scale, wz = v * field.size.z / scale;
            const float smooth = generator.Fractal(wx, wz, octaves, 2.0f, gain) * 0.5f + 0.5f;
            const float sharp = generator.Ridged(wx * 0.7f + 31.7f, wz * 0.7f - 12.3f, std::max(1, octaves - 1));
            float h = std::pow(Mathf::Clamp01(smooth * (1 - ridges) + sharp * ridges), exponent);
            const float edge = std::max(std::abs(u - 0.5f), std::abs(v - 0.5f)) * 2;  // 0 centre, 1 edge
            h += rim * edge * edge * edge;
            if (basinRadius > 0) {
                const float d = std::hypot(u - basinCentre.x, v - basinCentre.z) / basinRadius;
                const float k = 1 - Mathf::Clamp01((d - 0.6f) / 0.4f);  // 1 inside, fading out at the rim
                const float settled = basinHeight + (h - basinHeight) * (1 - basinFlatness);
                h = h + (settled - h) * k * k * (3 - 2 * k);
            }
            field.heights[static_cast<std::size_t>(z * n + x)] = Mathf::Clamp01(base + h * (1 - base));
        }
    return field;
}

Vector3 TerrainField::PointAt(int x, int z) const {
    return {size.x * x / (resolution - 1), HeightAt(x, z), size.z * z / (resolution - 1)};
}

Mesh TerrainField::BuildMesh(const RecipeNode& recipe) const {
    const RecipeNode colours = recipe["colours"];
    const Color grass = colours.Colour("grass"), grassDry = colours.Colour("grassDry", grass);
    const Color dirt = colours.Colour("dirt"), rock = colours.Colour("rock");
    const bool hasSnow = colours.Has("snow");
    const Color snow = colours.Colour("snow", Color{});
    // Slopes are compared as cosines with the y of a unit normal, so steeper ground has the
    // smaller value: 38 degrees gives 0.79, 24 degrees 0.91.
    const float rockSlope = std::cos(recipe.Number("rockSlope", 38) * Mathf::Deg2Rad);
    const float dirtSlope = std::cos(recipe.Number("dirtSlope", 24) * Mathf::Deg2Rad);
    const float snowLine = recipe.Number("snowLine", 0.8f);
    const Noise patches(RecipeRandom::SeedOf(name + "/patches", static_cast<std::uint64_t>(recipe.Integer("seed", 1))));
    MeshBuilder builder("Terrain/" + name);
    builder.SetFacetVariation(0.035f, RecipeRandom::SeedOf(name));
    auto colourOf = [&](const Vector3& a, const Vector3& b, const Vector3& c) {
        const Vector3 normal = glm::normalize(glm::cross(b - a, c - a));
        const Vector3 mid = (a + b + c) / 3.0f;
        const float patch = patches.Fractal(mid.x / 35, mid.z / 35, 3) * 0.5f + 0.5f;
        Color colour = Mix(grass, grassDry, patch * 1.4f - 0.3f);
        if (normal.y < dirtSlope) colour = Mix(colour, dirt, (dirtSlope - normal.y) / 0.08f);
        // Starts from plain dirt, not from colour: with the default slopes the dirt blend is
        // complete before rock begins, so no seam shows.
        if (normal.y < rockSlope) colour = Mix(dirt, rock, (rockSlope - normal.y) / 0.06f);
        // Snow comes last and only on ground flatter than rockSlope, so cliffs stay rock above the
        // snow line.
        if (hasSnow && mid.y > snowLine * size.y && normal.y > rockSlope) colour = snow;
        return colour;
    };
    for (int z = 0; z + 1 < resolution; ++z)
        for (int x = 0; x + 1 < resolution; ++x) {
            const Vector3 p00 = PointAt(x, z), p10 = PointAt(x + 1, z), p01 = PointAt(x, z + 1), p11 = PointAt(x + 1, z + 1);
            // Facing up: cross(b - a, c - a) points to +Y for (p00, p01, p11) and (p00, p11, p10).
            builder.Triangle(p00, p01, p11, colourOf(p00, p01, p11));
            builder.Triangle(p00, p11, p10, colourOf(p00, p11, p10));
        }
    return builder.Take();
}

void TerrainField::ApplyTo(TerrainCollider& collider) const {
    collider.SetSize(size);
    collider.SetHeights(heights, resolution);
}

} // namespace Platform
