#pragma once
#include <vector>

#include "Menus/TransitionTween.h"
#include "Platform/Animation/Tween.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/Routine.h"
#include "Platform/Core/Transform.h"

namespace Sniper {

/// Flies a camera through a list of shots for as long as it is enabled: each shot moves and turns
/// the camera from its starting point to its ending point, then the camera holds for a second of
/// real time, jumps to the next shot's start and goes on, back to the first after the last. The
/// sky turns slowly all the while.
class CutsceneTweener final : public Platform::Component {
public:
    /// The camera's transform.
    Platform::Ref<Platform::Transform> cameraObject;
    /// The shots, in the order they play.
    std::vector<TransitionTween> CameraTransform;
    /// The shot playing now.
    int index = 0;

    /// Degrees the sky turns per second of game time.
    static constexpr float skyTurnPerSecond = 0.4f;
    /// Real seconds the camera holds between two shots.
    static constexpr double holdBetweenShots = 1.0;

    void Bind(Platform::Binder& binder) override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    /// Puts the camera at the current shot's starting point, place and turn.
    void PlaceAtStart();
    /// Moves and turns the camera to the current shot's end, then goes on to the next shot.
    void PlayShot();
    Platform::Routine NextShot();
    /// The current shot, or nullptr when index lies outside the list.
    const TransitionTween* CurrentShot() const;
    void Stop();

    Platform::Tween shot_;
};

} // namespace Sniper
