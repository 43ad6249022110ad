#include "Targets/CharacterBehaviour.h"

#include "Platform/Core/Log.h"
#include "Targets/ExplosiveObject.h"
#include "Targets/QorvanCharacterDamage.h"
#include "Targets/SimpleVehicle.h"
#include "Targets/StartFiring.h"

using Platform::GameObject;
using Platform::PathMover;
using Platform::Routine;
using S = CharacterAnimEnum;

SNIPER_COMPONENT(CharacterBehaviour);

namespace {

/// What a bomb carrier's death does to his bomb: enough to set off a charge of the default hit points.
constexpr float bombDamage = 100;

bool IsIdleStart(S state) {
    return state == S::unarmed_idle_01 || state == S::texting_while_standing || state == S::Suitcase_idle ||
           state == S::bomb_planting || state == S::locker_opening;
}

} // namespace

void CharacterBehaviour::Bind(Platform::Binder& binder) {
    binder("_walkSpeed", _walkSpeed)("_runSpeed", _runSpeed)("timeBeforeWalk", timeBeforeWalk, Platform::Range::AtLeast(0))
        ("timeBeforeRun", timeBeforeRun, Platform::Range::AtLeast(0))("isReadingNewsPaper", isReadingNewsPaper)("isDead", isDead)
        ("isAlerted", isAlerted)("isWalking", isWalking)("isRunning", isRunning)("isExploded", isExploded)
        ("_spMove", _spMove)("startAnimState", startAnimState)("_alertAnimState", _alertAnimState)
        ("_deathAnimState", _deathAnimState)("_runAnimState", _runAnimState)("_currentAnimstate", _currentAnimstate)
        ("type", type)("_animationsSeq", _animationsSeq)("HeadshotKill", HeadshotKill)
        ("explosiveObject", explosiveObject)("_bombDeathAnimState", _bombDeathAnimState)("isOnVehicle", isOnVehicle)
        ("vehicleAnim", vehicleAnim)("vehicleSM", vehicleSM)("vehicleTiresScript", vehicleTiresScript)
        ("canBeKilled", canBeKilled)("isLaserEnemy", isLaserEnemy)("startFiringLaser", startFiringLaser)
        ("debugLog", debugLog);
    binder.Operation("startCharacterBehaviour", this, &CharacterBehaviour::startCharacterBehaviour)
        .Operation("playAnimation", this, &CharacterBehaviour::playAnimation)
        .Operation("onAlert", this, &CharacterBehaviour::onAlert)
        .Operation("QorvanCharacterDamage_onDie", this, &CharacterBehaviour::QorvanCharacterDamage_onDie)
        .Operation("characterEscaped", this, &CharacterBehaviour::characterEscaped)
        .Operation("characterDoneHisWork", this, &CharacterBehaviour::characterDoneHisWork)
        .Operation("run", this, &CharacterBehaviour::run)
        .Operation("SlowDown", this, &CharacterBehaviour::SlowDown)
        .Operation("DebugLog", this, &CharacterBehaviour::DebugLog);
}

void CharacterBehaviour::Awake() { FetchParts(); }

void CharacterBehaviour::FetchParts() {
    partsFetched_ = true;
    _animationComp = GetComponent<Platform::Animation>();
    _spMove = GetComponent<PathMover>();
    characterDmgScript = GetComponent<QorvanCharacterDamage>();
}

void CharacterBehaviour::startCharacterBehaviour() {
    // A set piece may start him from its own enable call, before his.
    if (!partsFetched_) FetchParts();
    if (IsIdleStart(startAnimState)) StartRoutine(moveAfterIdle(), "moveAfterIdle");
    if (PathMover* mover = _spMove.Get()) mover->SetEnabled(true);
    playAnimation(startAnimState);
}

void CharacterBehaviour::playAnimation(CharacterAnimEnum animationState) {
    const CharacterStateRow row = CharacterStateRowOf(animationState);
    PathMover* mover = _spMove.Get();
    if (row.walkFlag) isWalking = true;
    if (row.runFlag) isRunning = true;
    if (mover && row.walkSpeed) mover->ChangeSpeed(_walkSpeed);
    if (mover && row.runSpeed) mover->ChangeSpeed(_runSpeed);
    if (row.clip) PlayClip(CharacterAnimName(animationState));
    if (animationState == S::Shoot && isLaserEnemy)
        if (StartFiring* laser = startFiringLaser.Get()) laser->StartLaser();
    _currentAnimstate = animationState;
}

void CharacterBehaviour::PlayClip(const std::string& name) {
    if (Platform::Animation* animation = _animationComp.Get()) animation->Play(name);
}

CharacterAnimEnum CharacterBehaviour::WalkStateAfterIdle() const {
    if (type != CharacterTypeEnum::CIVILIANMALE && type != CharacterTypeEnum::ENEMY) return S::Girl_walk_inPlace;
    if (_currentAnimstate != S::Suitcase_idle) return S::walking_inPlace;
    return isReadingNewsPaper ? S::walking_inPlace_readingNewsPaper : S::Suitcase_walk;
}

Routine CharacterBehaviour::moveAfterIdle() {
    co_await Platform::WaitForSeconds(timeBeforeWalk);
    PathMover* mover = _spMove.Get();
    if (!mover || isDead) co_return;
    if (!mover->onStart) {
        mover->StartMove();
        mover->ChangeSpeed(_walkSpeed);
    }
    playAnimation(WalkStateAfterIdle());
}

void CharacterBehaviour::onAlert() {
    if (isDead || isAlerted) return;
    OnCharacterAlert.Raise(&gameObject());
    isAlerted = true;
    StopRoutine("moveAfterIdle");
    StartRoutine(runAfterALertCR(), "runAfterALertCR");
    // A walker stops in his tracks to look round; a runner just keeps running.
    if (!isRunning || isWalking) playAnimation(_alertAnimState);
    if (isWalking)
        if (PathMover* mover = _spMove.Get()) mover->Pause();
}

Routine CharacterBehaviour::runAfterALertCR() {
    co_await Platform::WaitForSeconds(timeBeforeRun);
    run();
}

void CharacterBehaviour::run() {
    PathMover* mover = _spMove.Get();
    if (!mover || isDead) return;
    if (!mover->onStart && !isWalking && !isRunning) mover->StartMove();
    else if (isWalking) mover->Resume();
    mover->ChangeSpeed(_runSpeed);
    playAnimation(_runAnimState);
}

void CharacterBehaviour::QorvanCharacterDamage_onDie(GameObject*) {
    if (isDead) return;
    isDead = true;
    if (PathMover* mover = _spMove.Get(); mover && mover->isActiveAndEnabled()) mover->Stop();
    if (Platform::Animation* animation = _animationComp.Get()) animation->Stop();
    playAnimation(_deathAnimState);
    if (isOnVehicle) StopTheCar();
    if (isLaserEnemy)
        if (StartFiring* laser = startFiringLaser.Get()) laser->TurnOffLaser();
    const QorvanCharacterDamage* damage = characterDmgScript.Get();
    if (HeadshotKill && !(damage && damage->hitHeadShot) && explosiveObject) SetOffTheBomb();
}

void CharacterBehaviour::StopTheCar() {
    if (PathMover* mover = vehicleSM.Get()) mover->Stop();
    if (Platform::Animation* animation = vehicleAnim.Get()) animation->Play();
    if (SimpleVehicle* vehicle = vehicleTiresScript.Get()) vehicle->isActive = false;
}

void CharacterBehaviour::SetOffTheBomb() {
    GameObject* bomb = explosiveObject.Get();
    bomb->SetActive(true);
    if (ExplosiveObject* charge = bomb->GetComponent<ExplosiveObject>()) charge->ApplyDamage(bombDamage);
    Platform::Log::Write("CharacterBehaviour: the bomb of " + gameObject().Path() + " went off");
    playAnimation(_bombDeathAnimState);
}

void CharacterBehaviour::characterEscaped(GameObject*) { OnCharacterEscaped.Raise(&gameObject()); }

void CharacterBehaviour::characterDoneHisWork(GameObject*) {
    if (!isAlerted) OnCharacterEscaped.Raise(&gameObject());
}

void CharacterBehaviour::SlowDown() {
    Platform::Animation* animation = _animationComp.Get();
    const std::string clip = CharacterAnimName(_currentAnimstate);
    if (animation && CharacterStateRowOf(_currentAnimstate).clip && animation->GetState(clip))
        animation->SetSpeed(clip, 0.01f);
    if (PathMover* mover = _spMove.Get(); mover && mover->enabled()) mover->Pause();
    StopAllRoutines();
}

void CharacterBehaviour::DebugLog(const std::string& str) {
    if (debugLog) Platform::Log::Write(str);
}
