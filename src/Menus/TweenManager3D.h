#pragma once
#include <vector>

#include "Platform/Animation/Easing.h"
#include "Platform/Animation/Tween.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/Transform.h"

namespace Sniper {

/// Animates an object of the 3D scene each time it is enabled: a move of its local position and a
/// grow from startScale to its full size. Both run on game time, so they stand still while paused.
/// Every enabling restarts them from the start values; disabling stops them where they are.
class TweenManager3D final : public Platform::Component {
public:
    bool isScale = false;
    float startScale = 2;
    bool isPosition = true;
    /// Each axis is driven from its start to its end value when set; otherwise it keeps its current value.
    bool isX = false;
    float startX = 0, endX = 0;
    bool isY = true;
    float startY = 0, endY = 0;
    bool isZ = true;
    float startZ = 0, endZ = 0;
    /// Seconds of both tweens.
    float duration = 1;
    /// Curve of the move.
    Platform::Ease ease = Platform::Ease::Linear;
    /// The object's own transform, taken when it is enabled.
    Platform::Ref<Platform::Transform> rect;

    void Bind(Platform::Binder& binder) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void StopTweens();
    void StartPosition(Platform::Transform& target);
    void StartScale(Platform::Transform& target);

    std::vector<Platform::Tween> tweens_;
};

} // namespace Sniper
