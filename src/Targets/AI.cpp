#include "Targets/AI.h"

#include <glm/geometric.hpp>

#include "Platform/Animation/Animation.h"
#include "Platform/Animation/Animator.h"
#include "Platform/Audio/Audio.h"
#include "Platform/Audio/AudioClip.h"
#include "Platform/Audio/AudioSource.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Instantiator.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Random.h"
#include "Platform/Core/Time.h"
#include "Platform/FirstPerson/NPCRegistry.h"
#include "Platform/FirstPerson/NPCWeapon.h"
#include "Platform/FirstPerson/WaypointGroup.h"
#include "Platform/Navigation/NavMeshAgent.h"
#include "Platform/Physics/Collider.h"

SNIPER_COMPONENT(AI);

using Platform::Vector3;

namespace {
constexpr const char* attackRoutine = "AttackTarget";
constexpr const char* turnRoutine = "RotateTowards";
/// How much farther an NPC sees in the hurt window.
constexpr float hurtRangeFactor = 6;
/// Commands and joke uses closer than this count as one quick series.
constexpr float commandSpacing = 0.5f;
} // namespace

void AI::Bind(Platform::Binder& binder) {
    binder("spawned", spawned)("playerObj", playerObj)("playerTransform", playerTransform)("NPCMgrObj", NPCMgrObj)(
        "weaponObj", weaponObj)("npcWeapon", npcWeapon)("npcDamage", npcDamage)("NPCRegistryComponent",
                                                                                 NPCRegistryComponent)(
        "TargetAIComponent", TargetAIComponent)("agent", agent)("colliders", colliders)("AnimationComponent",
                                                                                        AnimationComponent)(
        "AnimatorComponent", AnimatorComponent)("animatorMode", animatorMode)("recycleNpcObjOnDeath",
                                                                              recycleNpcObjOnDeath)(
        "objectWithAnims", objectWithAnims)("randomSpawnChance", randomSpawnChance)("runSpeed", runSpeed)(
        "walkSpeed", walkSpeed)("walkAnimSpeed", walkAnimSpeed)("runAnimSpeed", runAnimSpeed)("speedAmt", speedAmt)(
        "lastRunTime", lastRunTime)("idleYaw", idleYaw)("movingYaw", movingYaw)("yawAmt", yawAmt)("factionNum",
                                                                                                  factionNum)(
        "ignoreFriendlyFire", ignoreFriendlyFire)("playerAttacked", playerAttacked)("attackedTime", attackedTime)(
        "myTransform", myTransform)("upVec", upVec)("huntPlayer", huntPlayer)("patrolOnce", patrolOnce)(
        "walkOnPatrol", walkOnPatrol)("curWayPoint", curWayPoint)("waypointGroup", waypointGroup)("wayPointHolder",
                                                                                                  wayPointHolder)(
        "firstWaypoint", firstWaypoint)("standWatch", standWatch)("followPlayer", followPlayer)("followOnUse",
                                                                                                followOnUse)(
        "leadPlayer", leadPlayer)("orderedMove", orderedMove)("playerFollow", playerFollow)("commandedTime",
                                                                                            commandedTime)(
        "talkedTime", talkedTime)("countBackwards", countBackwards)("pickNextDestDist", pickNextDestDist)(
        "startPosition", startPosition)("spawnTime", spawnTime)("vocalVol", vocalVol)("stayFx1", stayFx1)(
        "stayFx2", stayFx2)("followFx1", followFx1)("followFx2", followFx2)("moveToFx1", moveToFx1)("moveToFx2",
                                                                                                     moveToFx2)(
        "jokeFx", jokeFx)("jokeFx2", jokeFx2)("jokeActivate", jokeActivate)("jokePlaying", jokePlaying)(
        "jokeCount", jokeCount, Platform::Range::AtLeast(0))("tauntSnds", tauntSnds)("cancelAttackTaunt", cancelAttackTaunt)("lastTauntTime",
                                                                                                lastTauntTime)(
        "tauntDelay", tauntDelay)("tauntChance", tauntChance)("tauntVol", tauntVol)("alertSnds", alertSnds)(
        "alertVol", alertVol)("alertTaunt", alertTaunt)("vocalFx", vocalFx)("footstepsFx", footstepsFx)(
        "footSteps", footSteps)("footStepVol", footStepVol)("walkStepTime", walkStepTime)("runStepTime",
                                                                                          runStepTime)(
        "stepInterval", stepInterval)("shootRange", shootRange)("attackRange", attackRange)("listenRange",
                                                                                            listenRange)(
        "shotDuration", shotDuration)("shootAnimSpeed", shootAnimSpeed)("attackRangeAmt", attackRangeAmt)(
        "sneakRangeMod", sneakRangeMod)("shootAngle", shootAngle)("delayShootTime", delayShootTime)(
        "randShotDelay", randShotDelay)("eyeHeight", eyeHeight)("drawDebugGizmos", drawDebugGizmos)("target",
                                                                                                    target)(
        "targetVisible", targetVisible)("targetPos", targetPos)("targetRadius", targetRadius)("attackTime",
                                                                                              attackTime)(
        "attackFinished", attackFinished)("turning", turning)("cancelRotate", cancelRotate)("followed", followed)(
        "targetDistance", targetDistance)("targetDirection", targetDirection)("sightBlocked", sightBlocked)(
        "playerIsBehind", playerIsBehind)("targetEyeHeight", targetEyeHeight)("pursueTarget", pursueTarget)(
        "lastVisibleTargetPosition", lastVisibleTargetPosition)("timeout", timeout)("heardPlayer", heardPlayer)(
        "heardTarget", heardTarget)("damaged", damaged)("lastDamageTime", lastDamageTime)("searchMask", searchMask)(
        "isReloading", isReloading)("reloadTime", reloadTime)("magzineSize", magzineSize, Platform::Range::AtLeast(0))("startReloading",
                                                                                          startReloading)(
        "shootCount", shootCount, Platform::Range::AtLeast(0))("reloadJustEnded", reloadJustEnded)("idleAnim", idleAnim)("walkAnim", walkAnim)(
        "runAnim", runAnim)("shootAnim", shootAnim)("reloadAnim", reloadAnim);
    binder.Operation("SpawnNPC", this, &AI::SpawnNPC)
        .Operation("CommandNPC", this, &AI::CommandNPC)
        .Operation("ChangeFaction", this, &AI::ChangeFaction)
        .Operation("CanSeeTarget", this, &AI::CanSeeTarget);
}

float AI::Now() const { return static_cast<float>(Platform::Time::time()); }

// ---- life ----

void AI::Awake() {
    // The kit's hit points switch the brain off at death.
    if (!npcDamage) npcDamage = GetComponent<Platform::CharacterDamage>();
    Platform::CharacterDamage* damage = npcDamage.Get();
    if (!damage) return;
    listenedTo_ = damage;
    deathConnection_ = damage->OnDie.AddListener([this] { SetEnabled(false); });
}

void AI::OnDestroy() {
    if (Platform::CharacterDamage* damage = listenedTo_.Get()) damage->OnDie.RemoveListener(deathConnection_);
}

void AI::Start() {
    NPCMgrObj = Platform::GameObject::Find("NPC Manager");
    if (Platform::GameObject* manager = NPCMgrObj.Get()) NPCRegistryComponent = manager->GetComponent<Platform::NPCRegistry>();
    if (Platform::NPCRegistry* registry = NPCRegistryComponent.Get()) registry->Register(*this);
    if (Platform::Random::value() > randomSpawnChance) Platform::Destroy(&gameObject());
}

void AI::OnEnable() {
    myTransform = &transform();
    upVec = Platform::Vectors::up;
    startPosition = transform().position();
    timeout = 0;
    attackedTime = -16;
    if (!jokeFx.empty()) jokePlaying = -2 * JokeLength();
    SetUpSounds();
    searchMask = Platform::LayerMask::Of({0, 10, 11, 13, 20});
    SetUpAnimations();
    FindPlayer();
    npcWeapon = GetComponent<Platform::NPCWeapon>();
    if (!npcDamage) npcDamage = GetComponent<Platform::CharacterDamage>();
    agent = GetComponent<Platform::NavMeshAgent>();
    if (Platform::NavMeshAgent* navigation = agent.Get()) {
        navigation->speed = runSpeed;
        navigation->acceleration = 60;
    }
    colliders.clear();
    for (Platform::Collider* collider : gameObject().GetComponentsInChildren<Platform::Collider>(true))
        colliders.emplace_back(collider);
    attackRangeAmt = attackRange;
    if (animatorMode) SetBools(true, false, false, AnimatorComponent && AnimatorComponent->GetBool("Attacking"));
    else CrossFadeClip(idleAnim, 0.3f);
    if (!spawned) {
        StopAllRoutines();
        SpawnNPC();
    }
}

void AI::OnDisable() {
    // A fallen or switched-off NPC thinks no more: its routines end and it stands.
    StopAllRoutines();
    turning = false;
    attackFinished = true;
    StopAgent();
}

void AI::SetUpSounds() {
    // Created once: a re-enabled NPC keeps the sources it made before.
    auto make = [this](float volume) {
        auto* source = gameObject().AddComponent<Platform::AudioSource>();
        source->playOnAwake = false;
        source->spatialBlend = 1;
        source->volume = volume;
        source->pitch = 1;
        source->dopplerLevel = 0;
        source->bypassEffects = source->bypassListenerEffects = source->bypassReverbZones = true;
        source->maxDistance = 10;
        return source;
    };
    if (!footstepsFx) footstepsFx = make(footStepVol);
    if (!vocalFx) vocalFx = make(vocalVol);
}

void AI::SetUpAnimations() {
    if (!objectWithAnims) objectWithAnims = &transform();
    Platform::GameObject& model = objectWithAnims->gameObject();
    if (animatorMode) {
        AnimatorComponent = model.GetComponent<Platform::Animator>();
        return;
    }
    AnimationComponent = model.GetComponent<Platform::Animation>();
    Platform::Animation* clips = AnimationComponent.Get();
    if (!clips) return;
    // The brain's moving and standing clips loop, the shot and the reload play once; the model's
    // other clips (a death the hit points play) keep their own wrap mode.
    for (const std::string* name : {&idleAnim, &walkAnim, &runAnim})
        if (Platform::AnimationState* state = clips->GetState(*name)) state->wrapMode = Platform::WrapMode::Loop;
    for (const std::string* name : {&shootAnim, &reloadAnim})
        if (Platform::AnimationState* state = clips->GetState(*name)) state->wrapMode = Platform::WrapMode::Once;
    for (const std::string* name : {&idleAnim, &walkAnim, &runAnim})
        if (Platform::AnimationState* state = clips->GetState(*name)) state->layer = -1;
    clips->SetSpeed(walkAnim, walkAnimSpeed);
    clips->SetSpeed(shootAnim, shootAnimSpeed);
    clips->SetSpeed(runAnim, runAnimSpeed);
    clips->Stop();
}

void AI::FindPlayer() {
    if (!playerObj) {
        Platform::GameObject* named = Platform::GameObject::Find("FPS Player");
        playerObj = named ? named : Platform::GameObject::FindWithTag("Player");
    }
    if (Platform::GameObject* player = playerObj.Get()) {
        playerTransform = &player->transform();
        target = &player->transform();
    }
}

bool AI::Thinking() const { return enabled() && gameObject().activeInHierarchy(); }

// ---- movement primitives ----

void AI::SpawnNPC() {
    Platform::NavMeshAgent* navigation = agent.Get();
    if (!navigation || !navigation->isOnNavMesh()) {
        Platform::Log::Write(offMeshMessage);
        return;
    }
    spawnTime = Now();
    StopRoutine("PlayFootSteps");
    StartRoutine(PlayFootSteps(), "PlayFootSteps");
    if (objectWithAnims.Get() != &transform()) {
        StopRoutine("UpdateModelYaw");
        StartRoutine(UpdateModelYaw(), "UpdateModelYaw");
    }
    Platform::Transform* player = playerTransform.Get();
    if (huntPlayer) {
        target = player;
        factionNum = 2;
        targetEyeHeight = playerEyeHeight;
        if (player) lastVisibleTargetPosition = player->position() + player->up() * playerEyeHeight;
        attackRange = 2048;
        StartBehaviour(AttackTarget(), attackRoutine);
        speedAmt = runSpeed;
        if (player) TravelToPoint(player->position());
        return;
    }
    Platform::WaypointGroup* route = waypointGroup.Get();
    Platform::Transform* first = route ? route->At(firstWaypoint - 1) : nullptr;
    if (!standWatch && first) {
        curWayPoint = first;
        speedAmt = runSpeed;
        startPosition = first->position();
        TravelToPoint(first->position());
        StartBehaviour(Patrol(), "Patrol");
        return;
    }
    TravelToPoint(startPosition);
    StartBehaviour(StandWatch(), "StandWatch");
}

void AI::StartBehaviour(Platform::Routine routine, const char* name) { StartRoutine(std::move(routine), name); }

void AI::TravelToPoint(const Vector3& position) {
    if (!attackFinished) return;
    if (Platform::NavMeshAgent* navigation = agent.Get()) {
        navigation->SetDestination(position);
        navigation->Resume();
        navigation->speed = speedAmt;
    }
    SetSpeed(speedAmt);
}

void AI::SetSpeed(float speed) {
    const Platform::NavMeshAgent* navigation = agent.Get();
    const bool hasPath = navigation && navigation->hasPath();
    const bool running = speed > walkSpeed && hasPath;
    const bool walking = !running && speed > 0 && hasPath;
    if (running) {
        stepInterval = runStepTime;
        if (animatorMode) return SetBools(false, false, true, false);
        if (reloadJustEnded) {
            reloadJustEnded = false;
            if (Platform::Animation* clips = AnimationComponent.Get()) clips->Stop();
        }
        return CrossFadeClip(runAnim, 0.2f);
    }
    if (walking) {
        stepInterval = walkStepTime;
        if (animatorMode) return SetBools(false, true, false, false);
        return CrossFadeClip(walkAnim, 0.3f);
    }
    stepInterval = -1;
    if (animatorMode) return ShowIdle();
    // Standing is when a magazine's worth of shots has gone: the reload starts here.
    const bool magazineEmpty = magzineSize != 0 && shootCount % magzineSize == 0;
    if (!magazineEmpty) {
        if (!isReloading) PlayClip(idleAnim);
        return;
    }
    ++shootCount;
    isReloading = true;
    StartRoutine(ReloadComplete(), "ReloadComplete");
}

Platform::Transform* AI::PickNextWaypoint(Platform::Transform*, int n) {
    Platform::WaypointGroup* route = waypointGroup.Get();
    if (!route || route->Count() == 0) return nullptr;
    const int last = route->Count() - 1;
    if (countBackwards) {
        if (n > 0) return route->At(n - 1);
        countBackwards = false;
        return route->At(std::min(1, last));
    }
    if (n < last) return route->At(n + 1);
    countBackwards = true;
    return route->At(std::max(n - 1, 0));
}

void AI::StopAgent() {
    if (Platform::NavMeshAgent* navigation = agent.Get()) navigation->Stop();
}

void AI::ShowIdle() {
    if (animatorMode) {
        const bool poseOver = attackFinished && attackTime < Now();
        if (Platform::Animator* animator = AnimatorComponent.Get()) {
            animator->SetBool("Idle", poseOver);
            if (poseOver) animator->SetBool("Attacking", false);
            animator->SetBool("Walk", false);
            animator->SetBool("Run", false);
        }
        return;
    }
    CrossFadeClip(idleAnim, 0.3f);
}

void AI::Halt() {
    speedAmt = 0;
    StopAgent();
    SetSpeed(0);
    ShowIdle();
}

void AI::FollowPlayerStep() {
    Platform::Transform* player = playerTransform.Get();
    if (!player) return;
    const float distance = Platform::Distance(transform().position(), player->position());
    if (distance > 2 * pickNextDestDist) {
        speedAmt = runSpeed;
        lastRunTime = Now();
    } else if (Now() - lastRunTime > 2) {
        speedAmt = walkSpeed;
    }
    TravelToPoint(player->position());
}

void AI::UpdateAttackRange() {
    attackRangeAmt = Now() - attackedTime < hurtWindow ? attackRange * hurtRangeFactor : attackRange;
}

bool AI::ShouldAttack() const { return (target && targetVisible) || heardPlayer || heardTarget; }

Platform::Routine AI::RunAttack() {
    StartRoutine(AttackTarget(), attackRoutine);
    co_await Platform::WaitWhile([this] { return IsRunning(attackRoutine); });
}

void AI::FindClosestTarget() {
    if (Platform::NPCRegistry* registry = NPCRegistryComponent.Get())
        registry->FindClosestTarget(gameObject(), *this, transform().position(), attackRangeAmt, factionNum);
}

// ---- behaviour routines ----

Platform::Routine AI::StandWatch() {
    for (;;) {
        if (huntPlayer) {
            SpawnNPC();
            co_return;
        }
        UpdateAttackRange();
        CanSeeTarget();
        if (ShouldAttack()) co_await RunAttack();
        else FindClosestTarget();
        if (attackTime < Now()) {
            Platform::Transform* player = playerTransform.Get();
            const float homeDistance = Platform::Distance(transform().position(), startPosition);
            const float playerDistance = player ? Platform::Distance(transform().position(), player->position()) : 0;
            if ((!followPlayer || orderedMove) && homeDistance > pickNextDestDist) {
                speedAmt = orderedMove ? runSpeed : walkSpeed;
                TravelToPoint(startPosition);
            } else if (followPlayer && !orderedMove && playerDistance > pickNextDestDist) {
                FollowPlayerStep();
            } else {
                Halt();
            }
        }
        co_await Platform::WaitForSeconds(tickSeconds);
    }
}

Platform::Routine AI::Patrol() {
    for (;;) {
        if (huntPlayer) {
            SpawnNPC();
            co_return;
        }
        Platform::WaypointGroup* route = waypointGroup.Get();
        Platform::Transform* waypoint = curWayPoint.Get();
        if (!route || !waypoint) {
            StartBehaviour(StandWatch(), "StandWatch");
            co_return;
        }
        const Vector3 point = waypoint->position();
        const float distance = Platform::Distance(transform().position(), point);
        const int index = route->IndexOf(waypoint);
        const bool routeEnds = (patrolOnce && index == route->Count() - 1) || route->Count() == 1;
        if (routeEnds) {
            if (distance < pickNextDestDist) {
                speedAmt = 0;
                startPosition = point;
                StartBehaviour(StandWatch(), "StandWatch");
                co_return;
            }
        } else if (distance < pickNextDestDist) {
            curWayPoint = PickNextWaypoint(waypoint, index);
            if (spawned) walkOnPatrol = true;
        }
        UpdateAttackRange();
        CanSeeTarget();
        if (ShouldAttack()) {
            co_await RunAttack();
            co_await Platform::WaitForSeconds(tickSeconds);
            continue;
        }
        FindClosestTarget();
        if (attackTime >= Now()) {
            co_await Platform::WaitForSeconds(tickSeconds);
            continue;
        }
        Platform::Transform* player = playerTransform.Get();
        if (orderedMove && !followPlayer) {
            if (Platform::Distance(transform().position(), startPosition) > pickNextDestDist) {
                speedAmt = runSpeed;
                TravelToPoint(startPosition);
            } else {
                Halt();
                StartBehaviour(StandWatch(), "StandWatch");
                co_return;
            }
        } else if (followPlayer && !orderedMove) {
            if (player && Platform::Distance(transform().position(), player->position()) > pickNextDestDist)
                FollowPlayerStep();
            else Halt();
        } else {
            speedAmt = walkOnPatrol ? walkSpeed : runSpeed;
            TravelToPoint(point);
        }
        co_await Platform::WaitForSeconds(tickSeconds);
    }
}

Platform::Routine AI::PlayFootSteps() {
    for (;;) {
        Platform::AudioSource* source = footstepsFx.Get();
        if (source && !footSteps.empty() && stepInterval > 0) {
            const int pick = Platform::Random::Range(0, static_cast<int>(footSteps.size()));
            source->pitch = 1;
            source->PlayOneShot(footSteps[static_cast<std::size_t>(pick)], footStepVol);
        }
        if (stepInterval > 0) co_await Platform::WaitForSeconds(stepInterval);
        else co_await Platform::NextFrame();
    }
}

Platform::Routine AI::UpdateModelYaw() {
    for (;;) {
        const float wanted = stepInterval > 0 ? movingYaw : idleYaw;
        yawAmt = Platform::Mathf::MoveTowards(yawAmt, wanted, 180 * Platform::Time::deltaTime());
        if (Platform::Transform* model = objectWithAnims.Get())
            model->SetLocalRotation(Platform::Quaternions::AngleAxis(yawAmt, Platform::Vectors::up));
        co_await Platform::NextFrame();
    }
}

// ---- friendly commands ----

void AI::CommandNPC() {
    if (factionNum != 1 || !followOnUse) return;
    const float now = Now();
    if (now - commandedTime >= commandSpacing) {
        orderedMove = false;
        cancelRotate = false;
        commandedTime = now;
        if (attackFinished && !turning) {
            StopRoutine(turnRoutine);
            if (Platform::Transform* player = playerTransform.Get())
                StartRoutine(RotateTowards(player->position(), 10, 2, false), turnRoutine);
        }
        const bool voiceFree = jokeFx.empty() || jokePlaying + JokeLength() < now;
        if (followPlayer) {
            if (voiceFree) PlayVoiceLine(stayFx1, stayFx2);
            startPosition = transform().position();
            followPlayer = false;
        } else {
            if (voiceFree) PlayVoiceLine(followFx1, followFx2);
            followPlayer = true;
        }
    }
    if (jokeFx.empty()) return;
    // A joke needs a long series of uses, each less than half a second after the one before.
    if (jokeCount == 0 || now - talkedTime >= commandSpacing) jokeCount = 1;
    else ++jokeCount;
    talkedTime = now;
    if (jokeCount > jokeActivate) {
        const bool second = !jokeFx2.empty() && Platform::Random::value() < 0.5f;
        PlayVoice(second ? jokeFx2 : jokeFx, vocalVol);
        jokePlaying = now;
        jokeCount = 0;
    }
}

void AI::PlayVoiceLine(const std::string& first, const std::string& second) {
    if (first.empty() && second.empty()) return;
    const bool takeFirst = second.empty() || (!first.empty() && Platform::Random::value() < 0.5f);
    PlayVoice(takeFirst ? first : second, vocalVol);
}

void AI::PlayVoice(const std::string& clip, float volume) {
    Platform::AudioSource* voice = vocalFx.Get();
    if (!voice || clip.empty()) return;
    voice->pitch = Platform::Random::Range(0.94f, 1.0f);
    voice->spatialBlend = 1;
    voice->PlayOneShot(clip, volume);
}

float AI::JokeLength() const {
    if (jokeFx.empty()) return 0;
    const auto clip = Platform::Audio::Current().Clip(jokeFx);
    return clip ? static_cast<float>(clip->length()) : 0;
}

void AI::GoToPosition(const Vector3& position, bool runToPos) {
    startPosition = position;
    orderedMove = runToPos;
    cancelRotate = true;
}

void AI::ChangeFaction(int factionChange) { factionNum = factionChange; }

// ---- what the kit tells the brain ----

void AI::Hurt(Platform::Transform* attacker, bool byPlayer) {
    Platform::Transform* player = playerTransform.Get();
    if (!attacker && byPlayer) attacker = player;
    const float now = Now();
    attackedTime = now;
    lastDamageTime = now;
    damaged = true;
    if (!attacker) return;
    target = attacker;
    playerAttacked = attacker == player;
    if (playerAttacked) {
        TargetAIComponent.Reset();
        targetEyeHeight = playerEyeHeight;
        return;
    }
    AI* other = attacker->gameObject().GetComponent<AI>();
    TargetAIComponent = other;
    targetEyeHeight = other ? other->eyeHeight : 0;
    heardTarget = true;
}

void AI::TargetChosen(Platform::Transform& chosen, Platform::NpcBrain* targetBrain, float chosenEyeHeight,
                      const Vector3& targetEye) {
    target = &chosen;
    TargetAIComponent = dynamic_cast<AI*>(targetBrain);
    targetEyeHeight = chosenEyeHeight;
    lastVisibleTargetPosition = targetEye;
    // An NPC hostile within range is noticed by ear: the sight test sees only the player.
    if (targetBrain) heardTarget = true;
}

// ---- clips ----

void AI::PlayClip(const std::string& name) {
    if (name.empty()) return;
    if (Platform::Animation* clips = AnimationComponent.Get()) clips->Play(name);
}

void AI::CrossFadeClip(const std::string& name, float fade) {
    if (name.empty()) return;
    if (Platform::Animation* clips = AnimationComponent.Get()) clips->CrossFade(name, fade);
}

void AI::SetBools(bool idle, bool walk, bool run, bool attacking) {
    Platform::Animator* animator = AnimatorComponent.Get();
    if (!animator) return;
    animator->SetBool("Idle", idle);
    animator->SetBool("Walk", walk);
    animator->SetBool("Run", run);
    animator->SetBool("Attacking", attacking);
}
