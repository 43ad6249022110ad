#include "Platform/Generated/PictureGenerator.h"

#include <cmath>

#include "Platform/Generated/Noise.h"
#include "Platform/Generated/Painter.h"
#include "Platform/Generated/RecipeRandom.h"

namespace Platform {
namespace {

/// Largest side of a generated picture: beyond it a picture costs more memory than a screen can show.
constexpr int maxPictureSize = 4096;

Color WithAlpha(Color c, float a) { return {c.r, c.g, c.b, a}; }
// Clamped so that brightening with k above 1 stays in range; alpha is left as it is.
Color Scale(Color c, float k) { return {Mathf::Clamp01(c.r * k), Mathf::Clamp01(c.g * k), Mathf::Clamp01(c.b * k), c.a}; }

Texture Scope(const RecipeNode& r) {
    const int size = r.Integer("size", 1024, 1, maxPictureSize);
    const Color ink = r.Colour("colour", Color{0, 0, 0, 1});
    Painter p("UI/Scope", size, size, ink);
    const Vector2 c{size * 0.5f, size * 0.5f};
    const float view = size * r.Number("view", 0.47f);
    p.Erase([&](Vector2 q) { return Painter::CircleDistance(q, c, view); }, c - view, c + view);
    // Darkening towards the rim of the lens.
    const float vignette = r.Number("vignette", 0.12f) * view;
    for (int ring = 0; ring < 12; ++ring) {
        const float k = ring / 12.0f;
        p.Ring(c, view - vignette * k, vignette / 12.0f + 1, WithAlpha(ink, 0.35f * (1 - k) * (1 - k)));
    }
    const float line = r.Number("line", 2), post = r.Number("post", 9), gap = r.Number("gap", 0.025f) * size;
    const float postStart = view * r.Number("postStart", 0.55f);
    for (const Vector2 dir : {Vector2{1, 0}, Vector2{-1, 0}, Vector2{0, 1}, Vector2{0, -1}}) {
        p.Line(c + dir * gap, c + dir * view, line, ink);
        if (dir.y >= 0) p.Line(c + dir * postStart, c + dir * view, post, ink);  // posts left, right and below
    }
    const int dots = r.Integer("dots", 10, 0, 100);
    const float spacing = r.Number("dotSpacing", 0.035f) * size, radius = r.Number("dotRadius", 3.5f);
    for (int i = 1; i <= dots; ++i)
        for (const Vector2 dir : {Vector2{1, 0}, Vector2{-1, 0}, Vector2{0, 1}, Vector2{0, -1}}) {
            const Vector2 at = c + dir * (spacing * i);
            if (glm::length(at - c) < postStart - radius && glm::length(at - c) > gap) p.Circle(at, radius, ink);
        }
    return p.Take();
}

Texture Crosshair(const RecipeNode& r, const std::string& name, bool onTarget) {
    const int size = r.Integer("size", 128, 1, maxPictureSize);
    Painter p(name, size, size);
    const Vector2 c{size * 0.5f, size * 0.5f};
    const Color colour = r.Colour("colour", onTarget ? Color{1, 0.15f, 0.15f, 1} : Color{1, 1, 1, 1});
    const Color outline = r.Colour("outline", Color{0, 0, 0, 0.6f});
    const float thickness = r.Number("thickness", 4), gap = r.Number("gap", 0.12f) * size, reach = r.Number("length", 0.36f) * size;
    if (onTarget) {
        p.Circle(c, reach * 0.8f, WithAlpha(colour, 0.3f));  // filled: the aim rests on something
        p.Ring(c, reach * 0.8f, thickness, colour);
    }
    for (int pass = 0; pass < 2; ++pass) {  // the dark outline first, the colour over it
        const Color ink = pass == 0 ? outline : colour;
        const float t = pass == 0 ? thickness + 3 : thickness;
        for (const Vector2 dir : {Vector2{1, 0}, Vector2{-1, 0}, Vector2{0, 1}, Vector2{0, -1}}) p.Line(c + dir * gap, c + dir * reach, t, ink);
        p.Circle(c, (pass == 0 ? 3.5f : 2.0f) * thickness / 4, ink);
    }
    return p.Take();
}

/// A round button face: a shaded disc with a light rim, for a glyph to go on.
Painter ButtonFace(const std::string& name, int size, const Color& face, const Color& rim) {
    Painter p(name, size, size);
    const Vector2 c{size * 0.5f, size * 0.5f};
    const float radius = size * 0.46f;
    // The darker disc lies beneath a smaller one shifted up, so more of it shows at the bottom
    // (about 0.066 of the size) than at the top (0.026), which reads as light from above.
    p.Circle(c, radius, Scale(face, 0.7f));
    p.Circle(c - Vector2{0, size * 0.02f}, radius * 0.9f, face);
    // A faint brighter disc up and to the left serves as the highlight.
    p.Circle(c - Vector2{size * 0.06f, size * 0.12f}, radius * 0.5f, WithAlpha(Scale(face, 1.3f), 0.35f));
    // The rim reaches 0.475 of the size from the centre, just inside the picture's edge at 0.5.
    p.Ring(c, radius, size * 0.03f, rim);
    // Returns the painter rather than a texture, so that the caller can go on drawing the glyph
    // over the face.
    return p;
}

Texture Button(const RecipeNode& r, const std::string& name) {
    const int size = r.Integer("size", 256, 1, maxPictureSize);
    const Color rim = r.Colour("rim", Color{1, 1, 1, 0.9f}), glyph = r.Colour("glyph", Color{1, 1, 1, 1});
    const Vector2 c{size * 0.5f, size * 0.5f};
    const float s = static_cast<float>(size);
    if (name == "UI/FireButton") {
        Painter p = ButtonFace(name, size, r.Colour("fire", Color{0.75f, 0.18f, 0.14f, 1}), rim);
        p.Ring(c, s * 0.2f, s * 0.035f, glyph);  // a target: ring, cross, centre
        for (const Vector2 dir : {Vector2{1, 0}, Vector2{-1, 0}, Vector2{0, 1}, Vector2{0, -1}}) p.Line(c + dir * (s * 0.1f), c + dir * (s * 0.3f), s * 0.035f, glyph);
        p.Circle(c, s * 0.035f, glyph);
        return p.Take();
    }
    if (name == "UI/ReloadButton") {
        Painter p = ButtonFace(name, size, r.Colour("reload", Color{0.2f, 0.27f, 0.33f, 1}), rim);
        p.Arc(c, s * 0.22f, s * 0.05f, 40, 320, glyph);
        const Vector2 tip = c + s * 0.22f * Vector2{std::cos(40 * Mathf::Deg2Rad), -std::sin(40 * Mathf::Deg2Rad)};
        p.Polygon({tip + Vector2{-s * 0.1f, -s * 0.02f}, tip + Vector2{s * 0.08f, -s * 0.06f}, tip + Vector2{s * 0.02f, s * 0.11f}}, glyph);
        return p.Take();
    }
    Painter p = ButtonFace(name, size, r.Colour("pause", Color{0.2f, 0.27f, 0.33f, 1}), rim);
    p.Box(c + Vector2{-s * 0.15f, -s * 0.18f}, c + Vector2{-s * 0.04f, s * 0.18f}, s * 0.02f, glyph);
    p.Box(c + Vector2{s * 0.04f, -s * 0.18f}, c + Vector2{s * 0.15f, s * 0.18f}, s * 0.02f, glyph);
    return p.Take();
}

Texture ZoomTrack(const RecipeNode& r) {
    const int w = r.Integer("width", 64, 1, maxPictureSize), h = r.Integer("height", 512, 1, maxPictureSize);
    Painter p("UI/ZoomTrack", w, h);
    const Color track = r.Colour("track", Color{0, 0, 0, 0.5f}), mark = r.Colour("marks", Color{1, 1, 1, 0.8f});
    p.Box({w * 0.3f, 4}, {w * 0.7f, h - 4.0f}, w * 0.2f, track);
    for (int i = 1; i < 10; ++i) {
        const float y = h * i / 10.0f;
        const float half = i % 5 == 0 ? w * 0.28f : w * 0.16f;
        p.Line({w * 0.5f - half, y}, {w * 0.5f + half, y}, 2, mark);
    }
    return p.Take();
}

Texture ZoomHandle(const RecipeNode& r) {
    const int size = r.Integer("handleSize", 128, 1, maxPictureSize);
    Painter p("UI/ZoomHandle", size, size);
    const Vector2 c{size * 0.5f, size * 0.5f};
    const Color handle = r.Colour("handle", Color{0.94f, 0.94f, 0.94f, 1});
    p.Circle(c, size * 0.44f, Scale(handle, 0.6f));
    p.Circle(c, size * 0.4f, handle);
    for (int i = -1; i <= 1; ++i) p.Line({size * 0.32f, c.y + i * size * 0.1f}, {size * 0.68f, c.y + i * size * 0.1f}, size * 0.035f, Scale(handle, 0.55f));
    return p.Take();
}

std::vector<Vector2> Star(Vector2 c, float outer, float inner, int points) {
    std::vector<Vector2> star;
    for (int i = 0; i < points * 2; ++i) {
        // Starts at -90 degrees, which points up because y grows downwards. Five points make ten
        // corners 36 degrees apart.
        const float a = Mathf::PI * i / points - Mathf::PI / 2;
        // Even corners lie on the outer circle and odd ones on the inner, which makes the spikes.
        const float radius = i % 2 ? inner : outer;
        star.push_back(c + radius * Vector2{std::cos(a), std::sin(a)});
    }
    return star;
}

Texture Icon(const RecipeNode& r, const std::string& name) {
    const int size = r.Integer("size", 128, 1, maxPictureSize);
    const float s = static_cast<float>(size);
    Painter p(name, size, size);
    const Vector2 c{s * 0.5f, s * 0.5f};
    const Color outline{0, 0, 0, 0.55f};
    if (name == "Icon/Coin") {
        const Color gold = r.Colour("coin", Color{0.96f, 0.77f, 0.19f, 1}), dark = r.Colour("coinDark", Color{0.72f, 0.53f, 0.04f, 1});
        p.Circle(c, s * 0.46f, outline);
        p.Circle(c, s * 0.43f, dark);
        p.Circle(c - Vector2{0, s * 0.02f}, s * 0.38f, gold);
        p.Polygon(Star(c, s * 0.22f, s * 0.1f, 5), dark);
    } else if (name == "Icon/XP") {
        const Color blue = r.Colour("xp", Color{0.2f, 0.6f, 0.86f, 1});
        p.Polygon({{s * 0.5f, s * 0.05f}, {s * 0.9f, s * 0.2f}, {s * 0.82f, s * 0.65f}, {s * 0.5f, s * 0.95f}, {s * 0.18f, s * 0.65f}, {s * 0.1f, s * 0.2f}}, outline);
        p.Polygon({{s * 0.5f, s * 0.1f}, {s * 0.85f, s * 0.23f}, {s * 0.78f, s * 0.63f}, {s * 0.5f, s * 0.89f}, {s * 0.22f, s * 0.63f}, {s * 0.15f, s * 0.23f}}, blue);
        for (int i = 0; i < 2; ++i) {  // two rank chevrons
            const float y = s * (0.38f + 0.18f * i);
            p.Line({s * 0.3f, y}, {s * 0.5f, y + s * 0.12f}, s * 0.07f, Color{1, 1, 1, 1});
            p.Line({s * 0.5f, y + s * 0.12f}, {s * 0.7f, y}, s * 0.07f, Color{1, 1, 1, 1});
        }
    } else if (name == "Icon/Kills") {
        const Color red = r.Colour("kills", Color{0.9f, 0.3f, 0.24f, 1});
        p.Ring(c, s * 0.32f, s * 0.08f, outline);
        p.Ring(c, s * 0.32f, s * 0.055f, red);
        for (const Vector2 dir : {Vector2{1, 0}, Vector2{-1, 0}, Vector2{0, 1}, Vector2{0, -1}}) p.Line(c + dir * (s * 0.15f), c + dir * (s * 0.46f), s * 0.06f, red);
        p.Circle(c, s * 0.07f, red);
    } else {  // Icon/Lock
        const Color metal = r.Colour("lock", Color{0.74f, 0.76f, 0.78f, 1});
        p.Arc({c.x, s * 0.42f}, s * 0.2f, s * 0.08f, 0, 180, Scale(metal, 0.75f));
        p.Line({c.x - s * 0.2f, s * 0.42f}, {c.x - s * 0.2f, s * 0.5f}, s * 0.08f, Scale(metal, 0.75f));
        p.Line({c.x + s * 0.2f, s * 0.42f}, {c.x + s * 0.2f, s * 0.5f}, s * 0.08f, Scale(metal, 0.75f));
        p.Box({s * 0.2f, s * 0.48f}, {s * 0.8f, s * 0.9f}, s * 0.06f, outline);
        p.Box({s * 0.22f, s * 0.5f}, {s * 0.78f, s * 0.88f}, s * 0.05f, metal);
        p.Circle({c.x, s * 0.65f}, s * 0.06f, Scale(metal, 0.35f));
        p.Line({c.x, s * 0.66f}, {c.x, s * 0.78f}, s * 0.05f, Scale(metal, 0.35f));
    }
    return p.Take();
}

/// The rifle seen from its right side, filled in one colour: x along the barrel (+Z), y up.
Texture Silhouette(const RecipeNode& r, const std::string& name, const Mesh& mesh) {
    const int w = r.Integer("width", 512, 1, maxPictureSize), h = r.Integer("height", 128, 1, maxPictureSize);
    const Color colour = r.Colour("colour", Color{1, 1, 1, 1});
    Painter p(name, w, h);
    Vector3 lo, hi;
    mesh.Bounds(lo, hi);
    const float margin = 6;
    const float scale = std::min((w - 2 * margin) / std::max(1e-3f, hi.z - lo.z), (h - 2 * margin) / std::max(1e-3f, hi.y - lo.y));
    const Vector2 offset{(w - (hi.z - lo.z) * scale) * 0.5f, (h - (hi.y - lo.y) * scale) * 0.5f};
    std::vector<float> coverage(static_cast<std::size_t>(w * h), 0);
    auto project = [&](const Vector3& v) { return Vector2{offset.x + (v.z - lo.z) * scale, h - offset.y - (v.y - lo.y) * scale}; };
    constexpr int samples = 3;
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const Vector2 a = project(mesh.positions[mesh.indices[i]]), b = project(mesh.positions[mesh.indices[i + 1]]),
                      c = project(mesh.positions[mesh.indices[i + 2]]);
        const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        if (std::abs(area) < 1e-6f) continue;
        const int x0 = std::max(0, static_cast<int>(std::min({a.x, b.x, c.x}))), x1 = std::min(w - 1, static_cast<int>(std::max({a.x, b.x, c.x})));
        const int y0 = std::max(0, static_cast<int>(std::min({a.y, b.y, c.y}))), y1 = std::min(h - 1, static_cast<int>(std::max({a.y, b.y, c.y})));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                int hits = 0;
                for (int sy = 0; sy < samples; ++sy)
                    for (int sx = 0; sx < samples; ++sx) {
                        const Vector2 q{x + (sx + 0.5f) / samples, y + (sy + 0.5f) / samples};
                        const float e0 = (b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x);
                        const float e1 = (c.x - b.x) * (q.y - b.y) - (c.y - b.y) * (q.x - b.x);
                        const float e2 = (a.x - c.x) * (q.y - c.y) - (a.y - c.y) * (q.x - c.x);
                        if ((e0 >= 0 && e1 >= 0 && e2 >= 0) || (e0 <= 0 && e1 <= 0 && e2 <= 0)) ++hits;
                    }
                float& cell = coverage[static_cast<std::size_t>(y * w + x)];
                cell = std::min(1.0f, std::max(cell, hits / float(samples * samples)));
            }
    }
    Texture texture = p.Take();
    for (int i = 0; i < w * h; ++i) {
        const float k = coverage[static_cast<std::size_t>(i)];
        texture.pixels[static_cast<std::size_t>(i * 4)] = static_cast<std::uint8_t>(std::lround(colour.r * 255));
        texture.pixels[static_cast<std::size_t>(i * 4 + 1)] = static_cast<std::uint8_t>(std::lround(colour.g * 255));
        texture.pixels[static_cast<std::size_t>(i * 4 + 2)] = static_cast<std::uint8_t>(std::lround(colour.b * 255));
        texture.pixels[static_cast<std::size_t>(i * 4 + 3)] = static_cast<std::uint8_t>(std::lround(k * colour.a * 255));
    }
    return texture;
}

Texture Blood(const RecipeNode& r) {
    const int size = r.Integer("size", 512, 1, maxPictureSize);
    const Color red = r.Colour("colour", Color{0.48f, 0, 0, 1});
    const Noise noise(RecipeRandom::SeedOf("Overlay/Blood", static_cast<std::uint64_t>(r.Integer("seed", 3))));
    Painter p("Overlay/Blood", size, size);
    // Thick at the edges of the screen, clear in the middle, with ragged noisy borders.
    p.Shade([&](int x, int y) {
        const float u = (x + 0.5f) / size * 2 - 1, v = (y + 0.5f) / size * 2 - 1;
        const float edge = std::max(std::abs(u), std::abs(v)) * 0.6f + std::sqrt(u * u + v * v) * 0.4f;
        const float n = noise.FractalValue(x / 40.0f, y / 40.0f, 4, 0) * 0.5f + 0.5f;
        const float a = Mathf::Clamp01((edge + n * 0.45f - 0.95f) * 4);
        return Color{red.r * (0.7f + 0.5f * n), red.g, red.b, a * 0.9f};
    });
    RecipeRandom random(RecipeRandom::SeedOf("Overlay/Blood/drops", static_cast<std::uint64_t>(r.Integer("seed", 3))));
    for (int i = 0; i < r.Integer("drops", 40, 0, 1000); ++i) {
        const float angle = random.Range(0.0f, 2 * Mathf::PI), reach = random.Range(0.6f, 0.98f) * size * 0.5f;
        const Vector2 at{size * 0.5f + std::cos(angle) * reach, size * 0.5f + std::sin(angle) * reach};
        p.Circle(at, random.Range(2.0f, 9.0f), WithAlpha(Scale(red, random.Range(0.7f, 1.2f)), 0.85f));
        if (random.Value() < 0.4f) p.Line(at, at + Vector2{0, random.Range(8.0f, 40.0f)}, random.Range(2.0f, 4.0f), WithAlpha(red, 0.8f));
    }
    return p.Take();
}

Texture BrokenGlass(const RecipeNode& r) {
    const int size = r.Integer("size", 512, 1, maxPictureSize);
    const float s = static_cast<float>(size);
    const Color crack = r.Colour("colour", Color{0.92f, 0.95f, 1, 0.85f});
    RecipeRandom random(RecipeRandom::SeedOf("Overlay/BrokenGlass", static_cast<std::uint64_t>(r.Integer("seed", 5))));
    Painter p("Overlay/BrokenGlass", size, size);
    const Vector2 impact{s * r.Number("impactX", 0.62f), s * r.Number("impactY", 0.4f)};
    p.Circle(impact, s * 0.035f, WithAlpha(crack, 0.5f));
    const int cracks = r.Integer("cracks", 14, 0, 200);
    std::vector<std::vector<Vector2>> rays;
    for (int i = 0; i < cracks; ++i) {
        float angle = 2 * Mathf::PI * (i + random.Value() * 0.6f) / cracks;
        std::vector<Vector2> ray{impact};
        Vector2 at = impact;
        for (int step = 0; step < 12; ++step) {
            angle += random.Signed() * 0.25f;
            at += Vector2{std::cos(angle), std::sin(angle)} * (s * random.Range(0.04f, 0.09f));
            ray.push_back(at);
        }
        for (std::size_t k = 1; k < ray.size(); ++k) p.Line(ray[k - 1], ray[k], std::max(1.0f, 3.0f - k * 0.2f), crack);
        rays.push_back(std::move(ray));
    }
    // Rings of cracks between neighbouring rays.
    for (int ring = 1; ring < 5; ++ring)
        for (std::size_t i = 0; i < rays.size(); ++i) {
            if (random.Value() < 0.3f) continue;
            const auto& a = rays[i];
            const auto& b = rays[(i + 1) % rays.size()];
            const std::size_t k = static_cast<std::size_t>(ring * 2);
            if (k < a.size() && k < b.size()) p.Line(a[k], b[k], 1.5f, WithAlpha(crack, 0.7f));
        }
    return p.Take();
}

Texture Clouds(const RecipeNode& r) {
    const int size = r.Integer("size", 512, 1, maxPictureSize);
    const Noise noise(RecipeRandom::SeedOf("Sky/Clouds", static_cast<std::uint64_t>(r.Integer("seed", 9))));
    const int period = r.Integer("period", 6, 1, 64);
    const float cover = r.Number("cover", 0.5f);
    Painter p("Sky/Clouds", size, size);
    p.texture().repeat = true;
    p.Shade([&](int x, int y) {
        const float n = noise.FractalValue(x * period / float(size), y * period / float(size), 5, period) * 0.5f + 0.5f;
        const float a = Mathf::Clamp01((n - (1 - cover)) * 3);
        const float light = 0.8f + 0.2f * n;
        return Color{light, light, light, a};
    });
    return p.Take();
}

Texture Stars(const RecipeNode& r) {
    const int size = r.Integer("size", 512, 1, maxPictureSize);
    Painter p("Sky/Stars", size, size);
    p.texture().repeat = true;
    RecipeRandom random(RecipeRandom::SeedOf("Sky/Stars", static_cast<std::uint64_t>(r.Integer("seed", 4))));
    for (int i = 0; i < r.Integer("count", 900, 0, 20000); ++i) {
        const Vector2 at{random.Range(0.0f, float(size)), random.Range(0.0f, float(size))};
        const float bright = random.Value();
        const float warmth = random.Signed() * 0.1f;
        p.Circle(at, 0.4f + bright * bright * 1.2f, Color{1 - warmth, 1 - std::abs(warmth) * 0.5f, 1 + warmth, 0.4f + 0.6f * bright});
    }
    return p.Take();
}

} // namespace

// Each of these names has a branch in Make, so a new picture needs an entry in both places.
std::vector<std::string> PictureGenerator::Names() {
    return {"UI/Scope", "UI/Crosshair", "UI/CrosshairOnTarget", "UI/FireButton", "UI/ReloadButton", "UI/PauseButton",
            "UI/ZoomTrack", "UI/ZoomHandle", "Icon/Coin", "Icon/XP", "Icon/Kills", "Icon/Lock", "Icon/Rifle1",
            "Icon/Rifle2", "Icon/Rifle3", "Icon/Rifle4", "Icon/Rifle5", "Overlay/Blood", "Overlay/BrokenGlass",
            "Sky/Clouds", "Sky/Stars"};
}

Texture PictureGenerator::Make(const RecipeNode& recipe, const std::string& name, const std::function<Mesh(int)>& rifleMesh) {
    Texture texture;
    // The rifle test must stay ahead of the general "Icon/" test, or rifles would be drawn as
    // locks. "Icon/Rifle" has 10 characters, so substr(10) of "Icon/Rifle3" gives 3, and rifleMesh
    // is called for these names alone; stoi throws if no number follows. A name without a branch
    // leaves the texture as constructed.
    if (name == "UI/Scope") texture = Scope(recipe["scope"]);
    else if (name == "UI/Crosshair") texture = Crosshair(recipe["crosshair"], name, false);
    else if (name == "UI/CrosshairOnTarget") texture = Crosshair(recipe["crosshairOnTarget"], name, true);
    else if (name == "UI/FireButton" || name == "UI/ReloadButton" || name == "UI/PauseButton") texture = Button(recipe["buttons"], name);
    else if (name == "UI/ZoomTrack") texture = ZoomTrack(recipe["zoom"]);
    else if (name == "UI/ZoomHandle") texture = ZoomHandle(recipe["zoom"]);
    else if (name.rfind("Icon/Rifle", 0) == 0) texture = Silhouette(recipe["weaponIcons"], name, rifleMesh(std::stoi(name.substr(10))));
    else if (name.rfind("Icon/", 0) == 0) texture = Icon(recipe["icons"], name);
    else if (name == "Overlay/Blood") texture = Blood(recipe["blood"]);
    else if (name == "Overlay/BrokenGlass") texture = BrokenGlass(recipe["glass"]);
    else if (name == "Sky/Clouds") texture = Clouds(recipe["clouds"]);
    else if (name == "Sky/Stars") texture = Stars(recipe["stars"]);
    // Set for every result, so the texture carries the requested name whatever the drawing
    // function gave it.
    texture.name = name;
    return texture;
}

} // namespace Platform
