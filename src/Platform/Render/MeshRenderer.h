#pragma once
#include "Platform/Render/Renderer.h"

namespace Platform {

/// Draws the mesh of its object's MeshFilter with its material.
class MeshRenderer final : public Renderer {};

} // namespace Platform
