#pragma once
#include <vector>

#include "Platform/Core/Math.h"

namespace Platform {

/// A mark drawn flat on a surface, such as a bullet hole or a blast's scorch: where it sits, which way
/// the surface faces, and its width in metres (0: the renderer's bullet-hole size).
struct SurfaceMark {
    Vector3 position{0, 0, 0};
    Vector3 normal{0, 1, 0};
    float size = 0;
};

/// Something with marks to draw on surfaces (the first-person kit's shot effects). Every source is
/// listed from its construction to its destruction; each frame the renderer asks the sources that
/// are shown for the marks they hold. This lets the renderer draw them without knowing who makes them.
class SurfaceMarks {
public:
    /// Every source alive, oldest first.
    static const std::vector<SurfaceMarks*>& All();

    /// Whether the source draws now (its component active and enabled).
    virtual bool MarksShown() const = 0;
    /// Adds the marks showing at game time now.
    virtual void CollectMarks(double now, std::vector<SurfaceMark>& marks) const = 0;

protected:
    SurfaceMarks();
    SurfaceMarks(const SurfaceMarks&);
    SurfaceMarks& operator=(const SurfaceMarks&) { return *this; }
    virtual ~SurfaceMarks();
};

} // namespace Platform
