#pragma once
#include "Platform/Core/Component.h"
#include "Platform/Core/GameObject.h"

/// The endless road: two pieces that take turns. Each time the vehicle enters one, the other, now
/// behind it, jumps one road length ahead of it. On the road's root, above both pieces.
class CreatingNewPatch final : public Platform::Component {
public:
    /// The piece moved last.
    Platform::Ref<Platform::GameObject> currentPatch;
    /// The piece moved next: the one the vehicle was on before the piece it entered.
    Platform::Ref<Platform::GameObject> previousPatch;

    /// How far a piece jumps along its own x axis: two pieces' length.
    static constexpr float patchStep = 65.586f;

    /// The vehicle entered temp: the other piece jumps ahead of it.
    void CreatingPatch(Platform::GameObject* temp);

    void Bind(Platform::Binder& binder) override;
};
