#pragma once
#include <optional>
#include <string>

#include "Platform/Core/Component.h"
#include "Platform/UI/Text.h"

class WeaponBehavior;

/// The scope's range finder: the distance to whatever lies under the crosshair, measured along the
/// very ray a shot fired now would cast (the rifle's mask, from the camera), and the rifle's reach
/// beside it. What lies past the reach shows in the warning colour, since a shot would not get there.
class ScopeRangeReadout final : public Platform::Component {
public:
    Platform::Ref<Platform::Text> rangeText;
    /// How far the finder measures (metres), and at least the rifle's reach.
    float sightDistance = 3000;

    /// "212 m · REACH 700 m", or "--- m · REACH 700 m" with nothing in sight.
    static std::string RangeLine(std::optional<float> distance, float reach);
    /// The distance to what the weapon aims at within sightDistance (or its reach), if anything.
    std::optional<float> MeasureRange(const WeaponBehavior& weapon) const;

    void Bind(Platform::Binder& binder) override;
    void Update() override;

private:
    /// The weapon the player holds: the active one under the main camera.
    static const WeaponBehavior* CurrentWeapon();
};
