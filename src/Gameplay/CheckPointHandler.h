#pragma once
#include "Platform/Core/Component.h"

namespace Platform {
class Collider;
}

/// A check point on the road of a car-and-gun level, on a trigger: the player passing through hears
/// the check-point sound and the point goes away.
class CheckPointHandler final : public Platform::Component {
public:
    void OnTriggerEnter(Platform::Collider& other) override;
};
