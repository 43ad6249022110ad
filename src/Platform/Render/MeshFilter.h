#pragma once
#include <string>

#include "Platform/Core/Component.h"

namespace Platform {

/// Names the mesh that its object's MeshRenderer draws.
class MeshFilter final : public Component {
public:
    /// A built-in shape ("Cube", "Sphere", "Capsule", "Cylinder", "Plane", "Quad") or an asset path
    /// of a mesh file; empty draws nothing.
    std::string mesh;

    void Bind(Binder& binder) override;
};

} // namespace Platform
