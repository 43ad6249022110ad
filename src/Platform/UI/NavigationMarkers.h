#pragma once
#include <string>
#include <vector>

#include "Platform/Core/Component.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Transform.h"
#include "Platform/Render/Camera.h"

namespace Platform {

/// On-screen navigation markers: late in each frame each marker (a RectTransform child, the n-th
/// for the n-th destination) is put over where its destination shows through `camera`, held inside
/// the screen's edges when the destination is off screen or behind, and a Text under it reads the
/// distance from `player` ("120 m"). The destinations are `targets`, or else the active objects
/// tagged `targetTag`. A marker without a destination, camera or player is hidden.
class NavigationMarkers final : public Component {
public:
    Ref<Camera> camera;
    Ref<Transform> player;
    std::vector<Ref<Transform>> targets;
    std::string targetTag;
    /// Pixels kept between a held marker and the screen's edge.
    float edgeMargin = 40;

    /// The screen point (pixels, bottom-left origin) a marker for that world point goes to.
    Vector2 MarkerPoint(const Vector3& worldPoint) const;

    void Bind(Binder& binder) override;
    void LateUpdate() override;

private:
    std::vector<Transform*> Destinations() const;
};

} // namespace Platform
