#pragma once
#include <optional>
#include <string>

#include "Menus/Session/SoundManager.h"
#include "Platform/Animation/Animation.h"
#include "Platform/Core/Event.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Math.h"
#include "Platform/Navigation/NavMeshAgent.h"
#include "Targets/AIType.h"
#include "Targets/AnimalAnimEnum.h"
#include "Targets/AnimalTypeEnum.h"
#include "Targets/CommonAnimalBehaviour.h"

namespace Platform {
class Collider;
}

/// A free-roaming animal: the life of the path-following animal (idle, walk, alarm, run, death,
/// bullet-time freeze) on a navigation agent that heads for destinations it picks itself from the
/// hub's waypoints by its temperament. A decision clock (SetTarget) calls AIManager every 12 to 24
/// seconds: an aggressive animal charges the player and kills him within 15 m; a shy one wanders
/// to waypoints far from itself and the player; one of the third kind also flees when the player's
/// trigger reaches it. "The player" is the position of the player's camera, as the hub gives it.
class AdvancedAnimalBehaviour : public CommonAnimalBehaviour {
public:
    /// Raised with the animal's object on escape; nothing subscribes.
    static inline Platform::Event<Platform::GameObject*> OnAnimalEscaped;
    /// Raised with the animal's object when it takes alarm; nothing subscribes.
    static inline Platform::Event<Platform::GameObject*> OnAnimalAlert;

    /// The distance to the player at or under which a charging animal kills him, metres.
    static constexpr float killDistance = 15.0f;

    AIType behaviourType = AIType::Defencive;
    /// Agent speeds (metres per second) while walking and while running.
    float _walkSpeed = 0;
    float _runSpeed = 0;
    /// Whole seconds of idling before an animal that starts in Idle walks; between alarm and run.
    int timeBeforeWalk = 0;
    int timeBeforeRun = 0;
    bool isDead = false;
    bool isAlerted = false;
    /// Set when Walk or Run is played; never cleared.
    bool isWalking = false;
    bool isRunning = false;
    /// Read by the weapon: a hit of this animal starts the bullet-time camera only while false.
    bool isExploded = false;
    /// The agent on the same object (fetched when created, and at start when missing).
    Platform::Ref<Platform::NavMeshAgent> navAgent;
    AnimalAnimEnum startAnimState = AnimalAnimEnum::NONE;
    AnimalAnimEnum _alertAnimState = AnimalAnimEnum::NONE;
    AnimalAnimEnum _deathAnimState = AnimalAnimEnum::NONE;
    AnimalAnimEnum _runAnimState = AnimalAnimEnum::NONE;
    /// Kept for the scene; not read.
    AnimalAnimEnum _attackState = AnimalAnimEnum::Attack;
    /// The state last passed to playAnimation.
    AnimalAnimEnum _currentAnimstate = AnimalAnimEnum::NONE;
    AnimalTypeEnum type = AnimalTypeEnum::TARGET;
    /// The objective needs this animal killed with a headshot.
    bool HeadshotKill = false;
    /// Kept for the scene; no animal code reads these.
    Platform::Ref<Platform::GameObject> explosiveObject;
    AnimalAnimEnum _bombDeathAnimState = AnimalAnimEnum::NONE;
    bool canBeKilled = false;
    /// The fill of a floating health bar; may be empty.
    Platform::Ref<Platform::GameObject> healthBarFiller;
    /// The effect played at death.
    SoundManager::FX HitSoundNo = SoundManager::FX::CowHit;
    /// Metres to the player, refreshed every second of real time (and when the animal starts).
    float distanceFromPlayer = 0;

    Kind AnimalKind() const override { return Kind::FreeRoaming; }
    Platform::GameObject* HealthBarFill() const override { return healthBarFiller.Get(); }

    /// Switches the agent on, plays the start state and starts the decision clock.
    void startAnimalBehaviour() override;
    /// Plays the state's clip (Walk and Run also set the agent's speed, Attack stops it) and records it.
    void playAnimation(AnimalAnimEnum animationState);
    /// The alarm: once only, it stops a pending walk, plays the alert state and runs after timeBeforeRun.
    void onAlert() override;
    /// Runs: on from where it stopped when it had walked, else to a new destination.
    void run();
    /// Freezes the animal for bullet time: clip all but stopped, agent held, every routine ended.
    void SlowDown() override;
    /// The death reaction, wired to the hit-point component's OnDie.
    void QorvanAnimalDamage_onDie(Platform::GameObject* animalObj);
    /// Raises OnAnimalEscaped with the animal's own object (the argument is ignored).
    void animalEscaped(Platform::GameObject* animal);
    /// Plays the clip named temp.
    void ReachedEndPoint(const std::string& temp);
    void ChangeSpeed(float speed);
    /// Holds / releases the agent.
    void PauseSpline();
    void ResumeSpline();
    void UpdateDestination(const Platform::Vector3& target);

    /// The next move by temperament: the charge (or the kill) for an aggressive animal, a random
    /// waypoint for the shy ones.
    void AIManager();
    /// Heads for a waypoint drawn at random (up to 100 draws) that suits the temperament, or the
    /// last one drawn when none does. With no waypoints it keeps its destination.
    void SetRandomPath();
    bool IsValidWaypoint(int waypointIndex) const;
    /// Like SetRandomPath with waypoints in the player's view, then runs there for a while.
    void SetPathInfrontOfCamera();
    /// Whether the point lies in front of the player's camera, within half a view width of its sides.
    bool IsValidWaypoint(const Platform::Vector3& position) const;

    /// Whether a flight from the player is under way.
    bool FleeingFromPlayer() const { return onceTarget; }

    Platform::Routine DistanceFromPlayerCalculator();
    Platform::Routine SetTarget();
    Platform::Routine moveAfterIdle();
    Platform::Routine runAfterALertCR();
    Platform::Routine LocomotionHandler();
    Platform::Routine DelayedToggleDisabler();

    void Bind(Platform::Binder& binder) override;
    void Awake() override;
    void Start() override;
    void OnTriggerStay(Platform::Collider& other) override;
    void OnTriggerExit(Platform::Collider& other) override;

private:
    Platform::Ref<Platform::Animation> _animationComp;
    bool onceTarget = false;

    void FetchParts();
    void PlayClip(const std::string& name);
    /// Where the player is (his camera), when the hub knows.
    std::optional<Platform::Vector3> PlayerPosition() const;
    /// Metres from here to the player, or the last measure when the player is unknown.
    float MeasureDistanceToPlayer() const;
    /// A waypoint index drawn up to 100 times until valid holds; -1 when there are no waypoints.
    template <class Valid>
    int DrawWaypoint(Valid valid) const;
    static int DrawDecisionWait();
};
