#include "Targets/AdvancedAnimalBehaviour.h"

#include <limits>

#include "Gameplay/Levels/LevelHost.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Random.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"
#include "Platform/Physics/Collider.h"
#include "Platform/Render/Camera.h"

using Platform::GameObject;
using Platform::NavMeshAgent;
using Platform::Random;
using Platform::Routine;
using Platform::Vector3;

SNIPER_COMPONENT(AdvancedAnimalBehaviour);

namespace {

constexpr int waypointDraws = 100;

/// The smallest distance a waypoint keeps from the animal and from the player, by temperament.
float KeepAway(AIType type) { return type == AIType::DefenciveBasedOnPlayerDistance ? 50.0f : 30.0f; }

Sniper::LevelHost* Hub() { return Sniper::LevelHost::Current(); }

} // namespace

void AdvancedAnimalBehaviour::Bind(Platform::Binder& binder) {
    binder("behaviourType", behaviourType)("_walkSpeed", _walkSpeed)("_runSpeed", _runSpeed)(
        "timeBeforeWalk", timeBeforeWalk, Platform::Range::AtLeast(0))("timeBeforeRun", timeBeforeRun, Platform::Range::AtLeast(0))("isDead", isDead)("isAlerted", isAlerted)(
        "isWalking", isWalking)("isRunning", isRunning)("isExploded", isExploded)("navAgent", navAgent)(
        "startAnimState", startAnimState)("_alertAnimState", _alertAnimState)("_deathAnimState", _deathAnimState)(
        "_runAnimState", _runAnimState)("_attackState", _attackState)("_currentAnimstate", _currentAnimstate)(
        "type", type)("HeadshotKill", HeadshotKill)("explosiveObject", explosiveObject)(
        "_bombDeathAnimState", _bombDeathAnimState)("healthBarFiller", healthBarFiller)("canBeKilled", canBeKilled)(
        "HitSoundNo", HitSoundNo)("distanceFromPlayer", distanceFromPlayer)("onceTarget", onceTarget);
    binder.Operation("startAnimalBehaviour", this, &AdvancedAnimalBehaviour::startAnimalBehaviour)
        .Operation("playAnimation", this, &AdvancedAnimalBehaviour::playAnimation)
        .Operation("onAlert", this, &AdvancedAnimalBehaviour::onAlert)
        .Operation("run", this, &AdvancedAnimalBehaviour::run)
        .Operation("SlowDown", this, &AdvancedAnimalBehaviour::SlowDown)
        .Operation("QorvanAnimalDamage_onDie", this, &AdvancedAnimalBehaviour::QorvanAnimalDamage_onDie)
        .Operation("animalEscaped", this, &AdvancedAnimalBehaviour::animalEscaped)
        .Operation("ReachedEndPoint", this, &AdvancedAnimalBehaviour::ReachedEndPoint)
        .Operation("ChangeSpeed", this, &AdvancedAnimalBehaviour::ChangeSpeed)
        .Operation("PauseSpline", this, &AdvancedAnimalBehaviour::PauseSpline)
        .Operation("ResumeSpline", this, &AdvancedAnimalBehaviour::ResumeSpline)
        .Operation("AIManager", this, &AdvancedAnimalBehaviour::AIManager)
        .Operation("SetRandomPath", this, &AdvancedAnimalBehaviour::SetRandomPath)
        .Operation("SetPathInfrontOfCamera", this, &AdvancedAnimalBehaviour::SetPathInfrontOfCamera);
}

void AdvancedAnimalBehaviour::Awake() { FetchParts(); }

void AdvancedAnimalBehaviour::Start() { StartRoutine(DistanceFromPlayerCalculator(), "DistanceFromPlayerCalculator"); }

void AdvancedAnimalBehaviour::FetchParts() {
    if (!_animationComp) _animationComp = GetComponent<Platform::Animation>();
    if (!navAgent) navAgent = GetComponent<NavMeshAgent>();
}

// ---- where the player is ----

std::optional<Vector3> AdvancedAnimalBehaviour::PlayerPosition() const {
    const Sniper::LevelHost* hub = Hub();
    const Platform::Camera* camera = hub ? hub->PlayerCamera() : nullptr;
    if (!camera) return std::nullopt;
    return camera->transform().position();
}

float AdvancedAnimalBehaviour::MeasureDistanceToPlayer() const {
    const std::optional<Vector3> player = PlayerPosition();
    return player ? glm::distance(transform().position(), *player) : distanceFromPlayer;
}

Routine AdvancedAnimalBehaviour::DistanceFromPlayerCalculator() {
    for (;;) {
        distanceFromPlayer = MeasureDistanceToPlayer();
        co_await Platform::WaitForSecondsRealtime(1.0);
    }
}

// ---- life ----

void AdvancedAnimalBehaviour::startAnimalBehaviour() {
    // A pack starts its animals from its own enable call, which can come before theirs.
    FetchParts();
    // The charge judges by this distance at once: measure it now rather than trust a stale one.
    distanceFromPlayer = MeasureDistanceToPlayer();
    if (startAnimState == AnimalAnimEnum::Idle) StartRoutine(moveAfterIdle(), "moveAfterIdle");
    if (NavMeshAgent* agent = navAgent.Get()) agent->SetEnabled(true);
    playAnimation(startAnimState);
    StartRoutine(SetTarget(), "SetTarget");
}

void AdvancedAnimalBehaviour::playAnimation(AnimalAnimEnum animationState) {
    if (!_animationComp) _animationComp = GetComponent<Platform::Animation>();
    NavMeshAgent* agent = navAgent.Get();
    switch (animationState) {
    case AnimalAnimEnum::Walk:
        isWalking = true;
        if (agent) agent->speed = _walkSpeed;
        PlayClip("Walk");
        break;
    case AnimalAnimEnum::Run:
        isRunning = true;
        if (agent) agent->speed = _runSpeed;
        PlayClip("Run");
        break;
    case AnimalAnimEnum::Attack:
        PlayClip("Attack");
        if (agent) agent->Stop();
        break;
    case AnimalAnimEnum::Death:
    case AnimalAnimEnum::Idle:
    case AnimalAnimEnum::Alert:
        PlayClip(AnimalAnimName(animationState));
        break;
    default:
        break;
    }
    _currentAnimstate = animationState;
}

void AdvancedAnimalBehaviour::PlayClip(const std::string& name) {
    if (Platform::Animation* animation = _animationComp.Get()) animation->Play(name);
}

void AdvancedAnimalBehaviour::ReachedEndPoint(const std::string& temp) { PlayClip(temp); }

void AdvancedAnimalBehaviour::ChangeSpeed(float speed) {
    if (NavMeshAgent* agent = navAgent.Get()) agent->speed = speed;
}

void AdvancedAnimalBehaviour::PauseSpline() {
    if (NavMeshAgent* agent = navAgent.Get()) agent->Stop();
}

void AdvancedAnimalBehaviour::ResumeSpline() {
    if (NavMeshAgent* agent = navAgent.Get()) agent->Resume();
}

void AdvancedAnimalBehaviour::UpdateDestination(const Vector3& target) {
    if (NavMeshAgent* agent = navAgent.Get(); agent && agent->isActiveAndEnabled()) agent->SetDestination(target);
}

Routine AdvancedAnimalBehaviour::moveAfterIdle() {
    co_await Platform::WaitForSeconds(timeBeforeWalk);
    NavMeshAgent* agent = navAgent.Get();
    if (!agent || isDead) co_return;
    AIManager();
    agent->speed = _walkSpeed;
    playAnimation(AnimalAnimEnum::Walk);
}

void AdvancedAnimalBehaviour::onAlert() {
    if (isDead || isAlerted) return;
    OnAnimalAlert.Raise(&gameObject());
    isAlerted = true;
    StopRoutine("moveAfterIdle");
    StartRoutine(runAfterALertCR(), "runAfterALertCR");
    // A walking animal stops in its tracks to look round; a running one just keeps running.
    if (!isRunning || isWalking) playAnimation(_alertAnimState);
    if (isWalking) PauseSpline();
}

Routine AdvancedAnimalBehaviour::runAfterALertCR() {
    co_await Platform::WaitForSeconds(timeBeforeRun);
    run();
}

void AdvancedAnimalBehaviour::run() {
    NavMeshAgent* agent = navAgent.Get();
    if (!agent || isDead) return;
    if (isWalking) agent->Resume();
    else if (!isRunning) AIManager();
    agent->speed = _runSpeed;
    playAnimation(_runAnimState);
}

void AdvancedAnimalBehaviour::QorvanAnimalDamage_onDie(GameObject* animalObj) {
    if (isDead) return;
    isDead = true;
    // A dead animal decides nothing more: a carcass within 15 m must not kill the player.
    StopRoutine("SetTarget");
    if (NavMeshAgent* agent = navAgent.Get()) agent->Stop();
    playAnimation(_deathAnimState);
    SoundManager::PlayFX(HitSoundNo);
    if (Sniper::LevelHost* hub = Hub()) hub->QorvanAnimalDamage_onDie(animalObj);
    else Platform::Log::Write("AdvancedAnimalBehaviour: no GamePlayManager to judge the kill of " + gameObject().Path());
}

void AdvancedAnimalBehaviour::animalEscaped(GameObject*) { OnAnimalEscaped.Raise(&gameObject()); }

void AdvancedAnimalBehaviour::SlowDown() {
    Platform::Animation* animation = _animationComp.Get();
    const std::string clip = AnimalAnimName(_currentAnimstate);
    if (animation && !clip.empty() && animation->GetState(clip)) animation->SetSpeed(clip, 0.01f);
    PauseSpline();
    StopAllRoutines();
}

// ---- decisions ----

int AdvancedAnimalBehaviour::DrawDecisionWait() { return Random::Range(12, 25); }

Routine AdvancedAnimalBehaviour::SetTarget() {
    // An animal that a pack switches on in the same call as it starts it has its agent on the mesh
    // only from the next frame: the first pick waits for it.
    if (const NavMeshAgent* agent = navAgent.Get(); agent && !agent->isOnNavMesh()) co_await Platform::NextFrame();
    if (behaviourType != AIType::Agressive) {
        SetRandomPath();
        co_await Platform::WaitForSecondsRealtime(Random::Range(7, 15));
    }
    AIManager();
    float wait = static_cast<float>(DrawDecisionWait());
    float counter = 0;
    for (;;) {
        co_await Platform::NextFrame();
        if (behaviourType == AIType::Agressive && distanceFromPlayer < killDistance) {
            AIManager();
            continue;
        }
        counter += Platform::Time::deltaTime();
        if (counter < wait) continue;
        counter = 0;
        AIManager();
        wait = static_cast<float>(DrawDecisionWait());
    }
}

void AdvancedAnimalBehaviour::AIManager() {
    if (isDead) return;
    switch (behaviourType) {
    case AIType::Agressive: {
        Platform::Log::Write(std::to_string(distanceFromPlayer));
        const std::optional<Vector3> player = PlayerPosition();
        if (distanceFromPlayer > killDistance) {
            if (player) UpdateDestination(*player);
        } else if (Sniper::LevelHost* hub = Hub(); hub && player) {
            hub->OnPlayerDeath_AK(&gameObject());
        }
        break;
    }
    case AIType::Defencive:
    case AIType::DefenciveBasedOnPlayerDistance:
        SetRandomPath();
        break;
    default:
        break;
    }
}

template <class Valid>
int AdvancedAnimalBehaviour::DrawWaypoint(Valid valid) const {
    const Sniper::LevelHost* hub = Hub();
    const int count = hub ? static_cast<int>(hub->Waypoints().size()) : 0;
    if (count == 0) return -1;
    int index = 0;
    for (int draw = 0; draw < waypointDraws; ++draw) {
        index = Random::Range(0, count);
        if (valid(index)) break;
    }
    return index;
}

void AdvancedAnimalBehaviour::SetRandomPath() {
    const int index = DrawWaypoint([this](int i) { return IsValidWaypoint(i); });
    if (index < 0) return;  // nothing to draw from: keep the current destination
    if (const Platform::Transform* waypoint = Hub()->Waypoints()[static_cast<std::size_t>(index)].Get())
        UpdateDestination(waypoint->position());
}

bool AdvancedAnimalBehaviour::IsValidWaypoint(int waypointIndex) const {
    const Sniper::LevelHost* hub = Hub();
    if (!hub || waypointIndex < 0 || static_cast<std::size_t>(waypointIndex) >= hub->Waypoints().size()) return false;
    const Platform::Transform* waypoint = hub->Waypoints()[static_cast<std::size_t>(waypointIndex)].Get();
    if (!waypoint) return false;
    const Vector3 point = waypoint->position();
    const std::optional<Vector3> player = PlayerPosition();
    // With no player in the scene every waypoint is far from him.
    const float dc = player ? glm::distance(point, *player) : std::numeric_limits<float>::infinity();
    const float da = glm::distance(point, transform().position());
    switch (behaviourType) {
    case AIType::Defencive:
    case AIType::DefenciveBasedOnPlayerDistance: {
        const float keep = KeepAway(behaviourType);
        return da > keep && dc > keep;
    }
    case AIType::Agressive: return dc < 10;
    default: return da > 10 || dc > 10;
    }
}

bool AdvancedAnimalBehaviour::IsValidWaypoint(const Vector3& position) const {
    const Sniper::LevelHost* hub = Hub();
    const Platform::Camera* camera = hub ? hub->PlayerCamera() : nullptr;
    if (!camera) return false;
    const Vector3 viewport = camera->WorldToViewportPoint(position);
    return viewport.z > 0 && viewport.x > -0.5f && viewport.x < 1.5f;
}

void AdvancedAnimalBehaviour::SetPathInfrontOfCamera() {
    const int index = DrawWaypoint([this](int i) {
        const Platform::Transform* waypoint = Hub()->Waypoints()[static_cast<std::size_t>(i)].Get();
        return waypoint && IsValidWaypoint(waypoint->position());
    });
    if (index >= 0)
        if (const Platform::Transform* waypoint = Hub()->Waypoints()[static_cast<std::size_t>(index)].Get())
            UpdateDestination(waypoint->position());
    StartRoutine(LocomotionHandler(), "LocomotionHandler");
}

// ---- flight from the player ----

void AdvancedAnimalBehaviour::OnTriggerStay(Platform::Collider& other) {
    if (behaviourType != AIType::DefenciveBasedOnPlayerDistance || onceTarget || isDead) return;
    if (!other.gameObject().CompareTag("PlayerTrigger")) return;
    Platform::Log::Write("Triggered");
    onceTarget = true;
    SetPathInfrontOfCamera();
    StartRoutine(DelayedToggleDisabler(), "DelayedToggleDisabler");
}

void AdvancedAnimalBehaviour::OnTriggerExit(Platform::Collider& other) {
    if (onceTarget && other.gameObject().CompareTag("PlayerTrigger")) onceTarget = false;
}

Routine AdvancedAnimalBehaviour::LocomotionHandler() {
    playAnimation(AnimalAnimEnum::Run);
    co_await Platform::WaitForSecondsRealtime(Random::Range(10, 20));
    if (isDead) co_return;
    playAnimation(onceTarget ? AnimalAnimEnum::Run : AnimalAnimEnum::Walk);
}

Routine AdvancedAnimalBehaviour::DelayedToggleDisabler() {
    const float before = MeasureDistanceToPlayer();
    co_await Platform::WaitForSeconds(2.0);
    if (MeasureDistanceToPlayer() > before) co_await Platform::WaitForSeconds(5.0);
    onceTarget = false;
}
