#include "Weapons/ScopeRangeReadout.h"

#include <algorithm>
#include <cmath>

#include "Menus/Session/ComfortSettings.h"
#include "Platform/Core/Binder.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Physics/Physics.h"
#include "Platform/Render/Camera.h"
#include "Weapons/WeaponBehavior.h"

SNIPER_COMPONENT(ScopeRangeReadout);

namespace {
std::string Metres(float value) { return std::to_string(static_cast<long>(std::lround(value))) + " m"; }
} // namespace

void ScopeRangeReadout::Bind(Platform::Binder& binder) { binder("rangeText", rangeText)("sightDistance", sightDistance); }

std::string ScopeRangeReadout::RangeLine(std::optional<float> distance, float reach) {
    return (distance ? Metres(*distance) : std::string("--- m")) + " \u00B7 REACH " + Metres(reach);
}

const WeaponBehavior* ScopeRangeReadout::CurrentWeapon() {
    const Platform::Camera* camera = Platform::Camera::main();
    return camera ? camera->gameObject().GetComponentInChildren<WeaponBehavior>() : nullptr;
}

std::optional<float> ScopeRangeReadout::MeasureRange(const WeaponBehavior& weapon) const {
    Platform::RaycastHit hit;
    if (!Platform::Physics::Raycast(weapon.AimRay(), hit, std::max(weapon.range, sightDistance), weapon.bulletMask)) return {};
    return hit.distance;
}

void ScopeRangeReadout::Update() {
    Platform::Text* text = rangeText.Get();
    const WeaponBehavior* weapon = CurrentWeapon();
    if (!text || !weapon) return;
    const std::optional<float> distance = MeasureRange(*weapon);
    const bool outOfReach = distance && *distance > weapon->range;
    text->SetText(RangeLine(distance, weapon->range));
    text->color = outOfReach ? ComfortSettings::WarningColour() : ComfortSettings::PlainColour();
}
