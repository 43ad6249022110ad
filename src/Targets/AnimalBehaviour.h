#pragma once
#include <string>

#include "Menus/Session/SoundManager.h"
#include "Platform/Animation/Animation.h"
#include "Platform/Core/Event.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Navigation/PathMover.h"
#include "Targets/AnimalAnimEnum.h"
#include "Targets/AnimalTypeEnum.h"
#include "Targets/CommonAnimalBehaviour.h"

/// An animal that walks a route laid out in the scene: it idles or walks when the level starts
/// it, takes alarm once when the level alarms it, runs its route after a wait, dies when its
/// hit-point component reports death, and escapes when its route's end calls animalEscaped.
/// It never looks for the player itself.
class AnimalBehaviour : public CommonAnimalBehaviour {
public:
    /// Raised with the animal's object when it reaches its escape point (the hub fails the level).
    static inline Platform::Event<Platform::GameObject*> OnAnimalEscaped;
    /// Raised with the animal's object when it takes alarm.
    static inline Platform::Event<Platform::GameObject*> OnAnimalAlert;

    /// Route speeds (world units per second) while walking and while running.
    float _walkSpeed = 0;
    float _runSpeed = 0;
    /// Whole seconds of idling before an animal that starts in Idle begins to walk.
    int timeBeforeWalk = 0;
    /// Whole seconds between taking alarm and running.
    int timeBeforeRun = 0;
    bool isDead = false;
    /// Set at the first alarm; the hub reads it to choose the escape hint.
    bool isAlerted = false;
    /// Set when Walk is played; never cleared.
    bool isWalking = false;
    /// Set when Run is played; never cleared.
    bool isRunning = false;
    /// Read by the weapon: a hit of this animal starts the bullet-time camera only while false.
    bool isExploded = false;
    /// The path mover on the same object (looked up when the component is created).
    Platform::Ref<Platform::PathMover> _spMove;
    AnimalAnimEnum startAnimState = AnimalAnimEnum::NONE;
    AnimalAnimEnum _alertAnimState = AnimalAnimEnum::NONE;
    AnimalAnimEnum _deathAnimState = AnimalAnimEnum::NONE;
    AnimalAnimEnum _runAnimState = AnimalAnimEnum::NONE;
    /// The state last passed to playAnimation.
    AnimalAnimEnum _currentAnimstate = AnimalAnimEnum::NONE;
    AnimalTypeEnum type = AnimalTypeEnum::TARGET;
    /// The objective needs this animal killed with a headshot.
    bool HeadshotKill = false;
    /// Kept for the scene (an explosive near the animal); no animal code reads it.
    Platform::Ref<Platform::GameObject> explosiveObject;
    /// Kept for the scene; no animal code reads it.
    AnimalAnimEnum _bombDeathAnimState = AnimalAnimEnum::NONE;
    /// The fill of a floating health bar; may be empty.
    Platform::Ref<Platform::GameObject> healthBarFiller;
    /// Kept for the scene; nothing reads it.
    bool canBeKilled = false;
    /// The effect played at death.
    SoundManager::FX HitSoundNo = SoundManager::FX::CowHit;

    Kind AnimalKind() const override { return Kind::PathFollowing; }
    Platform::GameObject* HealthBarFill() const override { return healthBarFiller.Get(); }

    /// Begins the animal's life in the level: its start state, its mover enabled.
    void startAnimalBehaviour() override;
    /// Plays the state's clip (Walk and Run also set the route speed) and records the state.
    void playAnimation(AnimalAnimEnum animationState);
    /// Plays the clip named temp (route events call it at waypoints).
    void ReachedEndPoint(const std::string& temp);
    void ChangeSpeed(float speed);
    /// Pauses the route with no delay.
    void PauseSpline();
    void ResumeSpline();
    /// Moves from the route's beginning.
    void StartMove();
    /// The alarm: once only, it stops a pending walk, plays the alert state and runs after timeBeforeRun.
    void onAlert() override;
    /// The death reaction, wired to the hit-point component's OnDie.
    void QorvanAnimalDamage_onDie(Platform::GameObject* animalObj);
    /// Raises OnAnimalEscaped with the animal's own object (the argument is ignored).
    void animalEscaped(Platform::GameObject* animal);
    /// Real seconds the death clip takes when the kill comes in bullet time (its slow motion
    /// lasts 2.5 s of real time).
    static constexpr float bulletTimeFallSeconds = 2.0f;
    /// Starts or resumes the route at run speed and plays the run state.
    void run();
    /// Freezes the animal for bullet time: its clip all but stops, its route pauses, and its
    /// pending walk or run never happens.
    void SlowDown() override;

    Platform::Routine moveAfterIdle();
    Platform::Routine runAfterALertCR();

    void Bind(Platform::Binder& binder) override;
    void Awake() override;

private:
    void FallInBulletTime();
    Platform::Ref<Platform::Animation> _animationComp;
    bool partsFetched_ = false;

    void FetchParts();
    void PlayClip(const std::string& name);
};
