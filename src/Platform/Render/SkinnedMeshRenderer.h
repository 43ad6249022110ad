#pragma once
#include <string>

#include "Platform/Render/Renderer.h"

namespace Platform {

/// Draws a mesh bent by the bones under its object (the animated transforms); it names its own mesh.
class SkinnedMeshRenderer final : public Renderer {
public:
    /// A built-in shape or an asset path, as MeshFilter::mesh.
    std::string mesh;

    void Bind(Binder& binder) override;
};

} // namespace Platform
