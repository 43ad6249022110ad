#pragma once
#include "Platform/Core/Component.h"
#include "Platform/Core/Math.h"

namespace Platform {

/// The outline effect of an object and its children: the window's renderer draws an edge of
/// OutlineWidth pixels in OutlineColor (alpha blended) round the silhouette of every mesh under it,
/// hidden where something stands in front. The game's aim aid switches the colour.
class Outline final : public Component {
public:
    /// The resting colour: a faint green that marks a target without spoiling the view.
    static inline const Color faintGreen{0, 1, 0, 0.3f};

    Color OutlineColor = faintGreen;
    /// Pixels of the window, whatever the zoom.
    float OutlineWidth = 2;

    void Bind(Binder& binder) override;
};

} // namespace Platform
