/*
 * Draws shapes into a texture by asking a distance function about each pixel centre in a bounding
 * box. The shape methods build such a function and a box, then hand both to Paint, which turns
 * distance into coverage and lets Blend mix the colour in. Erase walks the same way but changes
 * alpha alone. Later calls draw over earlier ones, and Take moves the texture out, so it belongs
 * at the end.
 */
#include "Platform/Generated/Painter.h"

#include <algorithm>
#include <cmath>

namespace Platform {

Painter::Painter(std::string name, int width, int height, Color fill) {
    texture_.name = std::move(name);
    texture_.Resize(width, height, fill);
    // Pictures that tile switch this back on through texture().
    texture_.repeat = false;
}

void Painter::Blend(int x, int y, const Color& colour, float coverage) {
    const float a = colour.a * coverage;
    if (a <= 0) return;
    // The position is not checked here: Paint clamps its box to the picture and Shade loops inside
    // it.
    auto* px = &texture_.pixels[static_cast<std::size_t>((y * texture_.width + x) * 4)];
    const float da = px[3] / 255.0f;
    // Straight-alpha "over": colours are weighted by alpha and divided by the result. White at
    // half coverage on a transparent pixel stays white and gets alpha 128, with no dark fringe.
    const float outA = a + da * (1 - a);
    auto mix = [&](std::uint8_t& channel, float source) {
        const float dest = channel / 255.0f;
        const float out = outA > 0 ? (source * a + dest * da * (1 - a)) / outA : 0;
        channel = static_cast<std::uint8_t>(std::lround(Mathf::Clamp01(out) * 255));
    };
    mix(px[0], colour.r);
    mix(px[1], colour.g);
    mix(px[2], colour.b);
    px[3] = static_cast<std::uint8_t>(std::lround(Mathf::Clamp01(outA) * 255));
}

void Painter::Paint(const Distance& shape, Vector2 min, Vector2 max, const Color& colour) {
    // The box grows by a pixel on each side because soft edges reach half a pixel beyond the
    // shape, then is cut to the picture.
    const int x0 = std::max(0, static_cast<int>(std::floor(min.x)) - 1), y0 = std::max(0, static_cast<int>(std::floor(min.y)) - 1);
    const int x1 = std::min(texture_.width, static_cast<int>(std::ceil(max.x)) + 1);
    const int y1 = std::min(texture_.height, static_cast<int>(std::ceil(max.y)) + 1);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            // The edge is one pixel wide: distance -0.5 gives full coverage, 0 gives half and 0.5
            // none.
            const float coverage = Mathf::Clamp01(0.5f - shape({x + 0.5f, y + 0.5f}));
            if (coverage > 0) Blend(x, y, colour, coverage);
        }
}

void Painter::Erase(const Distance& shape, Vector2 min, Vector2 max) {
    const int x0 = std::max(0, static_cast<int>(std::floor(min.x)) - 1), y0 = std::max(0, static_cast<int>(std::floor(min.y)) - 1);
    const int x1 = std::min(texture_.width, static_cast<int>(std::ceil(max.x)) + 1);
    const int y1 = std::min(texture_.height, static_cast<int>(std::ceil(max.y)) + 1);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const float coverage = Mathf::Clamp01(0.5f - shape({x + 0.5f, y + 0.5f}));
            auto& alpha = texture_.pixels[static_cast<std::size_t>((y * texture_.width + x) * 4 + 3)];
            alpha = static_cast<std::uint8_t>(std::lround(alpha * (1 - coverage)));
        }
}

float Painter::CircleDistance(Vector2 p, Vector2 centre, float radius) { return glm::length(p - centre) - radius; }

float Painter::SegmentDistance(Vector2 p, Vector2 a, Vector2 b) {
    const Vector2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // Clamping keeps the nearest point between the ends; a segment of zero length counts as a
    // point.
    const float t = len2 > 0 ? Mathf::Clamp01(glm::dot(p - a, ab) / len2) : 0;
    return glm::length(p - (a + ab * t));
}

float Painter::PolygonDistance(Vector2 p, const std::vector<Vector2>& points) {
    float distance = 1e30f;
    bool inside = false;
    for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        const Vector2 a = points[j], b = points[i];
        distance = std::min(distance, SegmentDistance(p, a, b));
        // Even-odd rule: each edge crossed to the right of p flips the flag. The first test rules
        // out a.y == b.y, so the division has a nonzero divisor.
        if (((b.y > p.y) != (a.y > p.y)) && (p.x < (a.x - b.x) * (p.y - b.y) / (a.y - b.y) + b.x)) inside = !inside;
    }
    return inside ? -distance : distance;
}

void Painter::Circle(Vector2 centre, float radius, const Color& colour) {
    Paint([=](Vector2 p) { return CircleDistance(p, centre, radius); }, centre - radius, centre + radius, colour);
}

void Painter::Ring(Vector2 centre, float radius, float thickness, const Color& colour) {
    const float outer = radius + thickness;
    // The band is centred on the radius: radius 10 and thickness 4 cover 8 to 12.
    Paint([=](Vector2 p) { return std::abs(glm::length(p - centre) - radius) - thickness * 0.5f; }, centre - outer,
          centre + outer, colour);
}

void Painter::Line(Vector2 from, Vector2 to, float thickness, const Color& colour) {
    const Vector2 pad{thickness, thickness};
    Paint([=](Vector2 p) { return SegmentDistance(p, from, to) - thickness * 0.5f; }, glm::min(from, to) - pad,
          glm::max(from, to) + pad, colour);
}

void Painter::Box(Vector2 min, Vector2 max, float cornerRadius, const Color& colour) {
    // The box shrinks by the corner radius here and the distance grows it back, which rounds the
    // corners but keeps the outer size.
    const Vector2 centre = (min + max) * 0.5f, half = (max - min) * 0.5f - cornerRadius;
    Paint([=](Vector2 p) {
        const Vector2 q = glm::abs(p - centre) - half;
        return glm::length(glm::max(q, Vector2{0, 0})) + std::min(std::max(q.x, q.y), 0.0f) - cornerRadius;
    }, min, max, colour);
}

void Painter::Polygon(const std::vector<Vector2>& points, const Color& colour) {
    if (points.size() < 3) return;
    Vector2 lo = points[0], hi = points[0];
    for (const auto& p : points) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // Capturing by reference works because Paint finishes before this method returns.
    Paint([&points](Vector2 p) { return PolygonDistance(p, points); }, lo, hi, colour);
}

void Painter::Arc(Vector2 centre, float radius, float thickness, float from, float to, const Color& colour) {
    const float a0 = from * Mathf::Deg2Rad, a1 = to * Mathf::Deg2Rad;
    const float outer = radius + thickness;
    Paint([=](Vector2 p) {
        const Vector2 d = p - centre;
        // y is negated because rows run downwards. The loop then lifts the angle to at least a0:
        // for an arc from 40 to 320, a pixel straight below the centre goes from -90 to 270 and
        // counts as within.
        float angle = std::atan2(-d.y, d.x);
        while (angle < a0) angle += 2 * Mathf::PI;
        const bool within = angle <= a1;
        if (within) return std::abs(glm::length(d) - radius) - thickness * 0.5f;
        // Beyond the arc's angles the distance is to the nearer end point, which gives round ends.
        const Vector2 e0 = centre + radius * Vector2{std::cos(a0), -std::sin(a0)};
        const Vector2 e1 = centre + radius * Vector2{std::cos(a1), -std::sin(a1)};
        return std::min(glm::length(p - e0), glm::length(p - e1)) - thickness * 0.5f;
    }, centre - outer, centre + outer, colour);
}

void Painter::Shade(const std::function<Color(int x, int y)>& colour) {
    for (int y = 0; y < texture_.height; ++y)
        for (int x = 0; x < texture_.width; ++x) Blend(x, y, colour(x, y), 1);
}

} // namespace Platform
