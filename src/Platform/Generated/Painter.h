#pragma once
#include <functional>
#include <vector>

#include "Platform/Core/Math.h"
#include "Platform/Render/Texture.h"

namespace Platform {

/// Paints anti-aliased shapes into a picture by their signed distance in pixels: circles, rings,
/// lines, rounded boxes, polygons, arcs. Colours blend over what is there (straight alpha);
/// Erase cuts alpha away (the scope's clear view).
class Painter {
public:
    Painter(std::string name, int width, int height, Color fill = {0, 0, 0, 0});

    /// Distance from a point to the shape's edge in pixels, negative inside.
    using Distance = std::function<float(Vector2)>;
    /// Paints the shape inside the box [min, max) (pixels).
    void Paint(const Distance& shape, Vector2 min, Vector2 max, const Color& colour);
    /// Lowers alpha by the shape's coverage.
    void Erase(const Distance& shape, Vector2 min, Vector2 max);

    void Circle(Vector2 centre, float radius, const Color& colour);
    void Ring(Vector2 centre, float radius, float thickness, const Color& colour);
    void Line(Vector2 from, Vector2 to, float thickness, const Color& colour);
    void Box(Vector2 min, Vector2 max, float cornerRadius, const Color& colour);
    void Polygon(const std::vector<Vector2>& points, const Color& colour);
    /// An arc of a ring from angle `from` to `to` (degrees, counter-clockwise from +x with y down).
    void Arc(Vector2 centre, float radius, float thickness, float from, float to, const Color& colour);
    /// Per-pixel colour from a function (gradients, noise); blends over.
    void Shade(const std::function<Color(int x, int y)>& colour);

    static float CircleDistance(Vector2 p, Vector2 centre, float radius);
    static float SegmentDistance(Vector2 p, Vector2 a, Vector2 b);
    static float PolygonDistance(Vector2 p, const std::vector<Vector2>& points);

    int width() const { return texture_.width; }
    int height() const { return texture_.height; }
    Texture& texture() { return texture_; }
    Texture Take() { return std::move(texture_); }

private:
    void Blend(int x, int y, const Color& colour, float coverage);
    Texture texture_;
};

} // namespace Platform
