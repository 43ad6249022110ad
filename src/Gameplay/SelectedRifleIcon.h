#pragma once
#include "Platform/Core/Component.h"

/// Shows the silhouette of the rifle the player took into the level ("Icon/Rifle1" ... "Icon/Rifle5")
/// on the image of its object, each time it is enabled. A weapon number without a picture keeps
/// the picture set in the scene.
class SelectedRifleIcon final : public Platform::Component {
public:
    static constexpr int rifleCount = 5;

    void OnEnable() override;
};
