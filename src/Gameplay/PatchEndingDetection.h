#pragma once
#include "Platform/Core/Component.h"

namespace Platform {
class Collider;
}

/// The trigger of a road piece (two levels under the piece, three under the road): a vehicle entering
/// it makes the road move its other piece ahead.
class PatchEndingDetection final : public Platform::Component {
public:
    void OnTriggerEnter(Platform::Collider& other) override;
};
