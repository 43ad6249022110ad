#include "Targets/AnimalBehaviour.h"

#include "Gameplay/Levels/LevelHost.h"
#include "Menus/Session/SessionManager.h"
#include "Platform/Animation/Animation.h"
#include "Platform/Animation/AnimationState.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Time.h"

using Platform::GameObject;
using Platform::PathMover;
using Platform::Routine;

SNIPER_COMPONENT(AnimalBehaviour);

void AnimalBehaviour::Bind(Platform::Binder& binder) {
    binder("_walkSpeed", _walkSpeed)("_runSpeed", _runSpeed)("timeBeforeWalk", timeBeforeWalk, Platform::Range::AtLeast(0))
        ("timeBeforeRun", timeBeforeRun, Platform::Range::AtLeast(0))("isDead", isDead)("isAlerted", isAlerted)("isWalking", isWalking)
        ("isRunning", isRunning)("isExploded", isExploded)("_spMove", _spMove)("startAnimState", startAnimState)
        ("_alertAnimState", _alertAnimState)("_deathAnimState", _deathAnimState)("_runAnimState", _runAnimState)
        ("_currentAnimstate", _currentAnimstate)("type", type)("HeadshotKill", HeadshotKill)
        ("explosiveObject", explosiveObject)("_bombDeathAnimState", _bombDeathAnimState)
        ("healthBarFiller", healthBarFiller)("canBeKilled", canBeKilled)("HitSoundNo", HitSoundNo);
    binder.Operation("startAnimalBehaviour", this, &AnimalBehaviour::startAnimalBehaviour)
        .Operation("playAnimation", this, &AnimalBehaviour::playAnimation)
        .Operation("ReachedEndPoint", this, &AnimalBehaviour::ReachedEndPoint)
        .Operation("ChangeSpeed", this, &AnimalBehaviour::ChangeSpeed)
        .Operation("PauseSpline", this, &AnimalBehaviour::PauseSpline)
        .Operation("ResumeSpline", this, &AnimalBehaviour::ResumeSpline)
        .Operation("StartMove", this, &AnimalBehaviour::StartMove)
        .Operation("onAlert", this, &AnimalBehaviour::onAlert)
        .Operation("QorvanAnimalDamage_onDie", this, &AnimalBehaviour::QorvanAnimalDamage_onDie)
        .Operation("animalEscaped", this, &AnimalBehaviour::animalEscaped)
        .Operation("run", this, &AnimalBehaviour::run)
        .Operation("SlowDown", this, &AnimalBehaviour::SlowDown);
}

void AnimalBehaviour::Awake() { FetchParts(); }

// The lookup replaces whatever _spMove held before, and both parts may come back empty, so each
// use tests them.
void AnimalBehaviour::FetchParts() {
    partsFetched_ = true;
    _animationComp = GetComponent<Platform::Animation>();
    _spMove = GetComponent<PathMover>();
}

void AnimalBehaviour::startAnimalBehaviour() {
    // A pack starts its animals from its own enable call, which can come before theirs.
    if (!partsFetched_) FetchParts();
    // The routine is started under a name so that onAlert can cancel the pending walk.
    if (startAnimState == AnimalAnimEnum::Idle) StartRoutine(moveAfterIdle(), "moveAfterIdle");
    PathMover* mover = _spMove.Get();
    if (mover) mover->SetEnabled(true);
    playAnimation(startAnimState);
    // An animal that starts walking sets off along its route at once, even when its mover does
    // not start by itself.
    if (mover && startAnimState == AnimalAnimEnum::Walk && !mover->onStart && !mover->isMoving()) mover->StartMove();
}

// States outside the cases, such as NONE and the Hit states, play no clip and change no speed but
// are still recorded as current.
void AnimalBehaviour::playAnimation(AnimalAnimEnum animationState) {
    PathMover* mover = _spMove.Get();
    switch (animationState) {
    case AnimalAnimEnum::Walk:
        isWalking = true;
        if (mover) mover->ChangeSpeed(_walkSpeed);
        PlayClip("Walk");
        break;
    case AnimalAnimEnum::Run:
        isRunning = true;
        if (mover) mover->ChangeSpeed(_runSpeed);
        PlayClip("Run");
        break;
    case AnimalAnimEnum::Death:
    case AnimalAnimEnum::Idle:
    case AnimalAnimEnum::Attack:
    case AnimalAnimEnum::Alert:
        PlayClip(AnimalAnimName(animationState));
        break;
    default:
        break;
    }
    _currentAnimstate = animationState;
}

void AnimalBehaviour::PlayClip(const std::string& name) {
    if (Platform::Animation* animation = _animationComp.Get()) animation->Play(name);
}

void AnimalBehaviour::ReachedEndPoint(const std::string& temp) { PlayClip(temp); }

void AnimalBehaviour::ChangeSpeed(float speed) {
    if (PathMover* mover = _spMove.Get()) mover->ChangeSpeed(speed);
}

void AnimalBehaviour::PauseSpline() {
    if (PathMover* mover = _spMove.Get()) mover->Pause();
}

void AnimalBehaviour::ResumeSpline() {
    if (PathMover* mover = _spMove.Get()) mover->Resume();
}

void AnimalBehaviour::StartMove() {
    if (PathMover* mover = _spMove.Get()) mover->StartMove();
}

Routine AnimalBehaviour::moveAfterIdle() {
    co_await Platform::WaitForSeconds(timeBeforeWalk);
    PathMover* mover = _spMove.Get();
    // The animal may have died during the wait, so isDead is tested after it rather than before.
    if (!mover || isDead) co_return;
    // A mover with onStart set is not started again here; it still gets the walking speed through
    // playAnimation.
    if (!mover->onStart) {
        mover->StartMove();
        mover->ChangeSpeed(_walkSpeed);
    }
    playAnimation(AnimalAnimEnum::Walk);
}

void AnimalBehaviour::onAlert() {
    if (isDead || isAlerted) return;
    OnAnimalAlert.Raise(&gameObject());
    isAlerted = true;
    // Without this the walk could begin after the alarm. With timeBeforeWalk 5 and timeBeforeRun
    // 1, an alarm at second 2 cancels the walk due at 5 and has the animal run at 3.
    StopRoutine("moveAfterIdle");
    StartRoutine(runAfterALertCR(), "runAfterALertCR");
    // A walking animal stops in its tracks to look round; a running one just keeps running.
    if (!isRunning || isWalking) playAnimation(_alertAnimState);
    // The pause matches the Resume in run, which picks the route up where the animal stopped.
    if (isWalking)
        if (PathMover* mover = _spMove.Get()) mover->Pause();
}

Routine AnimalBehaviour::runAfterALertCR() {
    co_await Platform::WaitForSeconds(timeBeforeRun);
    run();
}

void AnimalBehaviour::run() {
    PathMover* mover = _spMove.Get();
    if (!mover || isDead) return;
    // An animal that has neither walked nor run must set its route going, unless its mover starts
    // by itself; one that has walked resumes, since onAlert may have paused it. In the remaining
    // cases only the speed and the clip change.
    if (!mover->onStart && !isWalking && !isRunning) mover->StartMove();
    else if (isWalking) mover->Resume();
    mover->ChangeSpeed(_runSpeed);
    playAnimation(_runAnimState);
}

void AnimalBehaviour::QorvanAnimalDamage_onDie(GameObject* animalObj) {
    if (isDead) return;
    isDead = true;
    if (PathMover* mover = _spMove.Get(); mover && mover->isActiveAndEnabled()) mover->Stop();
    if (Platform::Animation* animation = _animationComp.Get()) animation->Stop();
    playAnimation(_deathAnimState);
    FallInBulletTime();
    SoundManager::PlayFX(HitSoundNo);
    if (Sniper::LevelHost* hub = Sniper::LevelHost::Current()) hub->QorvanAnimalDamage_onDie(animalObj);
    else Platform::Log::Write("AnimalBehaviour: no GamePlayManager to judge the kill of " + gameObject().Path());
}

void AnimalBehaviour::FallInBulletTime() {
    // A kill in bullet time comes while the world runs at a few hundredths of its speed: the death
    // clip is sped up by as much, so the fall reads from the strike on instead of waiting, frozen,
    // for time to come back.
    const float scale = Platform::Time::timeScale();
    if (!SessionManager::isSlowMotion || scale <= 0 || scale >= 1) return;
    Platform::Animation* animation = _animationComp.Get();
    const std::string clip = AnimalAnimName(_deathAnimState);
    Platform::AnimationState* state = animation ? animation->GetState(clip) : nullptr;
    if (state && state->length() > 0) animation->SetSpeed(clip, state->length() / (bulletTimeFallSeconds * scale));
}

void AnimalBehaviour::animalEscaped(GameObject*) { OnAnimalEscaped.Raise(&gameObject()); }

void AnimalBehaviour::SlowDown() {
    Platform::Animation* animation = _animationComp.Get();
    // Only the recorded state's clip is slowed, and only if the animation has it; a clip started
    // by ReachedEndPoint is not recorded. At 0.01 a one-second clip would take 100 seconds.
    if (animation && _currentAnimstate != AnimalAnimEnum::NONE && animation->GetState(AnimalAnimName(_currentAnimstate)))
        animation->SetSpeed(AnimalAnimName(_currentAnimstate), 0.01f);
    if (PathMover* mover = _spMove.Get(); mover && mover->enabled()) mover->Pause();
    // Without this, a routine finishing its wait would set the route speed again and play a fresh
    // clip.
    StopAllRoutines();
}
