#pragma once
#include "Platform/Core/Component.h"
#include "Platform/Render/Material.h"

namespace Platform {

/// What draws a visible surface of its object. The game shows and hides things with the
/// component's enabled flag and tints them through the material; the window's renderer reads both.
class Renderer : public Component {
public:
    Material material;
    bool castShadows = true;
    bool receiveShadows = true;

    /// Enabled and its object active in the hierarchy: it is drawn.
    bool isVisible() const { return isActiveAndEnabled(); }

    void Bind(Binder& binder) override;
};

} // namespace Platform
