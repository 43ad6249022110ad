#pragma once
#include "Platform/Core/Component.h"
#include "Platform/Core/Math.h"

namespace Platform {

/// The outline effect of an object and its children: the colour its edge is marked in, which the
/// game's aim aid switches. The frame renderer does not draw the edge yet; the colour is the state.
class Outline final : public Component {
public:
    Color OutlineColor{0, 1, 0, 1};
    float OutlineWidth = 2;

    void Bind(Binder& binder) override;
};

} // namespace Platform
