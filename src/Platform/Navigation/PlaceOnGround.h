#pragma once
#include "Platform/Core/Component.h"
#include "Platform/Core/Math.h"

namespace Platform {

/// Sets its object on the ground below (or above) it when it wakes, so scene data can place
/// trees, animals and waypoints by x and z over a generated terrain without knowing its heights.
/// It looks straight down from far above for the first collider on groundLayers; an object with
/// no ground under it stays where it is.
class PlaceOnGround final : public Component {
public:
    /// Metres above the ground.
    float offset = 0;
    /// The layers that count as ground (scenery, layer 0, by default).
    int groundLayers = 1;

    static constexpr float searchHeight = 1000;

    /// Puts the object on the ground now; false when there is none below.
    bool Place();

    /// The height of the first collider on layers straight below or above (x, z) of at; false
    /// when there is none.
    static bool GroundHeight(const Vector3& at, int layers, float& height);

    void Bind(Binder& binder) override;
    void Awake() override;
};

} // namespace Platform
