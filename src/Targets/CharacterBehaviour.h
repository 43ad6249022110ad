#pragma once
#include <string>
#include <vector>

#include "Platform/Animation/Animation.h"
#include "Platform/Core/Event.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Routine.h"
#include "Platform/Navigation/PathMover.h"
#include "Targets/CharacterAnimEnum.h"
#include "Targets/CharacterTypeEnum.h"
#include "Targets/CommonCharacterBehaviour.h"

class QorvanCharacterDamage;
class SimpleVehicle;
class StartFiring;

/// A person in the city missions (civilian, criminal, police, hostage, driver, laser sniper): plays
/// the clips of his states, walks a route laid out for his path mover, takes alarm when a set piece
/// alarms him and runs after a wait, dies when his hit points report it, and escapes or finishes his
/// task when his route's events say so. He never looks for the player himself.
class CharacterBehaviour final : public CommonCharacterBehaviour {
public:
    /// Raised with the person's object when he escapes, or finishes his task unalarmed.
    static inline Platform::Event<Platform::GameObject*> OnCharacterEscaped;
    /// Raised with the person's object when he takes alarm.
    static inline Platform::Event<Platform::GameObject*> OnCharacterAlert;

    float _walkSpeed = 0;
    float _runSpeed = 0;
    /// Whole seconds of idling before walking, after an idle start.
    int timeBeforeWalk = 0;
    /// Whole seconds between the alarm and running.
    int timeBeforeRun = 0;
    /// With a Suitcase_idle start: walk reading a newspaper instead of carrying the case.
    bool isReadingNewsPaper = false;
    bool isDead = false;
    bool isAlerted = false;
    /// Set by the walking states; never cleared.
    bool isWalking = false;
    /// Set by the running states; never cleared.
    bool isRunning = false;
    /// Kept for the scene; no code reads it.
    bool isExploded = false;
    Platform::Ref<Platform::PathMover> _spMove;
    CharacterAnimEnum startAnimState = CharacterAnimEnum::NONE;
    CharacterAnimEnum _alertAnimState = CharacterAnimEnum::NONE;
    CharacterAnimEnum _deathAnimState = CharacterAnimEnum::NONE;
    CharacterAnimEnum _runAnimState = CharacterAnimEnum::NONE;
    /// The state last passed to playAnimation.
    CharacterAnimEnum _currentAnimstate = CharacterAnimEnum::NONE;
    CharacterTypeEnum type = CharacterTypeEnum::CIVILIANFEMALE;
    /// Kept for the scene; no code reads it.
    std::vector<CharacterAnimEnum> _animationsSeq;
    /// He wears a bomb that goes off unless a headshot kills him.
    bool HeadshotKill = false;
    /// The bomb's object, shown and set off (by its ExplosiveObject) when he dies without a headshot;
    /// may be empty.
    Platform::Ref<Platform::GameObject> explosiveObject;
    CharacterAnimEnum _bombDeathAnimState = CharacterAnimEnum::NONE;
    /// He drives a car: his death stops it.
    bool isOnVehicle = false;
    Platform::Ref<Platform::Animation> vehicleAnim;
    Platform::Ref<Platform::PathMover> vehicleSM;
    Platform::Ref<SimpleVehicle> vehicleTiresScript;
    /// Kept for the scene; no code reads it.
    bool canBeKilled = false;
    /// A sniper with a laser sight: the laser is on from his Shoot state to his death.
    bool isLaserEnemy = false;
    Platform::Ref<StartFiring> startFiringLaser;
    bool debugLog = false;

    /// Begins his life in the level: the pending walk of an idle start, his mover, his start state.
    void startCharacterBehaviour();
    /// Plays the state (a clip, and for walks and runs a flag and a route speed) and records it.
    void playAnimation(CharacterAnimEnum animationState);
    /// The alarm: once only, it stops a pending walk, plays the alert state and runs after timeBeforeRun.
    void onAlert() override;
    /// The death reaction, wired to the hit points' OnDie.
    void QorvanCharacterDamage_onDie(Platform::GameObject* characterObj);
    /// Raises OnCharacterEscaped with his own object (the argument is ignored).
    void characterEscaped(Platform::GameObject* character);
    /// Raises OnCharacterEscaped with his own object unless he is alarmed.
    void characterDoneHisWork(Platform::GameObject* character);
    /// Starts or resumes the route at run speed and plays the run state.
    void run();
    /// Freezes him for bullet time: his clip all but stops, his route pauses, nothing pending happens.
    void SlowDown();
    void DebugLog(const std::string& str);

    Platform::Routine moveAfterIdle();
    Platform::Routine runAfterALertCR();

    void Awake() override;
    void Bind(Platform::Binder& binder) override;

private:
    Platform::Ref<QorvanCharacterDamage> characterDmgScript;
    Platform::Ref<Platform::Animation> _animationComp;
    bool partsFetched_ = false;

    void FetchParts();
    void PlayClip(const std::string& name);
    CharacterAnimEnum WalkStateAfterIdle() const;
    void StopTheCar();
    void SetOffTheBomb();
};
