#pragma once
#include "Platform/Core/Component.h"
#include "Platform/Core/Event.h"
#include "Platform/Core/Transform.h"
#include "Targets/AI.h"
#include "Targets/LaserSight.h"

namespace Platform {
class LineRenderer;
}

/// The laser sight of an enemy sniper. Started once (ResetTarget, by the sniper's companion), it
/// leaves its parent, hangs its two aim points at the player's camera and sweeps from one to the
/// other while they close in on the camera's centre over PlayerHitSpawnPointsConvergeSpeed seconds;
/// once they have met and the laser rests on one, it has killed the player (OnCharacterDied, every
/// frame that holds). Tracking pauses in bullet time.
class LaserScope final : public Platform::Component, public LaserSight {
public:
    using CharacterDied = Platform::Event<>;
    /// The laser has killed the player.
    static inline CharacterDied OnCharacterDied;

    /// The sniper's brain (not read).
    Platform::Ref<AI> AIComponent;
    /// The player's camera; the one tagged "MainCamera" when not set.
    Platform::Ref<Platform::Transform> mainCamTransform;
    /// Turn rate factor of the laser.
    float laserLookAtTargetSpeed = 0.4f;
    /// Seconds for the aim points to close in.
    float PlayerHitSpawnPointsConvergeSpeed = 20;
    /// Holder of the two aim points.
    Platform::Ref<Platform::Transform> PlayerHitSpawnPoints;
    /// Where the holder sits relative to the camera.
    Platform::Ref<Platform::Transform> positionOfLaserHitting;
    /// Miss distance of the laser from its current aim point.
    float playerDistance = 0;
    Platform::Ref<Platform::Transform> targetSpawnPoint;
    Platform::Ref<Platform::LineRenderer> lineRenderer;
    bool rotation = false;
    bool isStarted = false;

    void ResetTarget() override;

    void Bind(Platform::Binder& binder) override;
    void Awake() override;
    void Update() override;

private:
    void Track();
    bool AimPointsMet() const;
};
