#pragma once
#include <string>
#include <vector>

#include "Platform/Core/Component.h"
#include "Platform/Core/Event.h"
#include "Platform/Core/Math.h"
#include "Platform/Core/Routine.h"
#include "Platform/Core/Transform.h"
#include "Platform/FirstPerson/CharacterDamage.h"
#include "Platform/FirstPerson/NpcBrain.h"
#include "Platform/Physics/Physics.h"

namespace Platform {
class Animation;
class Animator;
class AudioSource;
class Collider;
class GameObject;
class NavMeshAgent;
class NPCRegistry;
class NPCWeapon;
class WaypointGroup;
} // namespace Platform

/// The brain of an armed person. It runs one behaviour routine at a time, each ticking every 0.3 s
/// of game time: stand watch (stay home, or follow the player when commanded), patrol (ping-pong
/// along the kit's waypoint group) or attack (hear and see the target, close in, turn, shoot through
/// the kit's NPC weapon, search, give up), beside two life-long companions: footsteps and the model's
/// yaw. The kit's damage component tells it who hurt it; the kit's registry hands it hostiles. Legacy
/// mode plays named clips on the model's clip player; animator mode drives the booleans "Idle",
/// "Walk", "Run" and "Attacking".
class AI final : public Platform::Component, public Platform::NpcBrain {
public:
    static constexpr const char* offMeshMessage =
        "<color=red>NPC can't find Navmesh:</color> Please bake Navmesh for this scene or reposition NPC closer to "
        "navmesh.";
    /// Eye height the brain gives the player when it takes him as target itself.
    static constexpr float playerEyeHeight = 0.5f;
    /// Seconds of game time between two passes of a behaviour routine.
    static constexpr double tickSeconds = 0.3;
    /// Seconds after a hurt during which the NPC sees six times as far and sees behind him.
    static constexpr float hurtWindow = 6;

    // ---- set-up and kit references ----
    /// When false at enable, the NPC spawns itself.
    bool spawned = false;
    /// The player; the object named "FPS Player" (else the first tagged "Player") when not set.
    Platform::Ref<Platform::GameObject> playerObj;
    Platform::Ref<Platform::Transform> playerTransform;
    /// The object named "NPC Manager", which holds the kit's registry.
    Platform::Ref<Platform::GameObject> NPCMgrObj;
    Platform::Ref<Platform::GameObject> weaponObj;
    /// The kit's NPC weapon, hit points and registry (the first two on the same object).
    Platform::Ref<Platform::NPCWeapon> npcWeapon;
    Platform::Ref<Platform::CharacterDamage> npcDamage;
    Platform::Ref<Platform::NPCRegistry> NPCRegistryComponent;
    /// Brain of the current target when it is an NPC.
    Platform::Ref<AI> TargetAIComponent;
    Platform::Ref<Platform::NavMeshAgent> agent;
    /// Every collider of the NPC and its children, taken at enable.
    std::vector<Platform::Ref<Platform::Collider>> colliders;
    Platform::Ref<Platform::Animation> AnimationComponent;
    Platform::Ref<Platform::Animator> AnimatorComponent;
    /// Drive an animator through booleans instead of playing named clips.
    bool animatorMode = false;
    bool recycleNpcObjOnDeath = false;
    /// The model that carries the animations; own transform when not set.
    Platform::Ref<Platform::Transform> objectWithAnims;

    // ---- movement ----
    /// Chance that the NPC exists at all.
    float randomSpawnChance = 1;
    float runSpeed = 6;
    float walkSpeed = 1;
    float walkAnimSpeed = 1;
    float runAnimSpeed = 1;
    /// The speed the NPC is asked to move at.
    float speedAmt = 1;
    float lastRunTime = 0;
    /// Model yaw in degrees while standing and while moving; the current one.
    float idleYaw = 0;
    float movingYaw = 0;
    float yawAmt = 0;
    /// 1 friendly to the player; hunting NPCs become 2.
    int factionNum = 1;
    bool ignoreFriendlyFire = false;
    /// The player hurt this NPC; when (game time); -16 at enable.
    bool playerAttacked = false;
    float attackedTime = -16;
    Platform::Ref<Platform::Transform> myTransform;
    Platform::Vector3 upVec{0, 1, 0};
    /// Go straight for the player, always.
    bool huntPlayer = false;

    // ---- patrol and commands ----
    /// Stop at the last waypoint instead of turning back.
    bool patrolOnce = false;
    bool walkOnPatrol = true;
    Platform::Ref<Platform::Transform> curWayPoint;
    Platform::Ref<Platform::WaypointGroup> waypointGroup;
    Platform::Ref<Platform::WaypointGroup> wayPointHolder;
    /// 1-based index of the first waypoint.
    int firstWaypoint = 1;
    /// Stay at the start position.
    bool standWatch = false;
    bool followPlayer = false;
    /// The player can command this NPC.
    bool followOnUse = false;
    bool leadPlayer = false;
    /// The NPC was ordered to a position.
    bool orderedMove = false;
    bool playerFollow = false;
    float commandedTime = 0;
    float talkedTime = 0;
    bool countBackwards = false;
    /// Arrival distance for waypoints and positions.
    float pickNextDestDist = 2.5f;
    /// Home point: the position at enable, the last waypoint reached, or an ordered position.
    Platform::Vector3 startPosition{0, 0, 0};
    float spawnTime = 0;

    // ---- voice and footsteps (clip names) ----
    float vocalVol = 0.7f;
    std::string stayFx1, stayFx2, followFx1, followFx2, moveToFx1, moveToFx2, jokeFx, jokeFx2;
    /// Uses in quick succession needed for a joke.
    int jokeActivate = 33;
    float jokePlaying = 0;
    int jokeCount = 0;
    std::vector<std::string> tauntSnds;
    bool cancelAttackTaunt = false;
    float lastTauntTime = 0;
    float tauntDelay = 2;
    float tauntChance = 0.5f;
    float tauntVol = 0.7f;
    std::vector<std::string> alertSnds;
    float alertVol = 0.7f;
    bool alertTaunt = false;
    Platform::Ref<Platform::AudioSource> vocalFx;
    Platform::Ref<Platform::AudioSource> footstepsFx;
    std::vector<std::string> footSteps;
    float footStepVol = 0.5f;
    float walkStepTime = 1;
    float runStepTime = 1;
    /// Seconds between steps; -1 while standing.
    float stepInterval = -1;

    // ---- attack ----
    /// Within it the NPC stops and shoots.
    float shootRange = 15;
    /// Within it the NPC notices and attacks its target.
    float attackRange = 30;
    /// Within it the NPC hears the player.
    float listenRange = 30;
    /// Base pause after a shot.
    float shotDuration = 0;
    float shootAnimSpeed = 1;
    /// Attack range in force: six times attackRange for 6 s after being hurt.
    float attackRangeAmt = 30;
    float sneakRangeMod = 0.4f;
    /// Largest angle in degrees between facing and target for a shot.
    float shootAngle = 3;
    /// Seconds from the start of the shoot clip to the shot.
    float delayShootTime = 0.35f;
    float randShotDelay = 0.75f;
    float eyeHeight = 0.4f;
    bool drawDebugGizmos = false;
    Platform::Ref<Platform::Transform> target;
    bool targetVisible = false;
    Platform::Vector3 targetPos{0, 0, 0};
    float targetRadius = 0;
    /// Game time until which the NPC keeps its shooting pose (shot time + 2).
    float attackTime = -16;
    /// No shot is in progress.
    bool attackFinished = true;
    bool turning = false;
    /// Ends a running turn.
    bool cancelRotate = false;
    bool followed = false;
    float targetDistance = 0;
    Platform::Vector3 targetDirection{0, 0, 0};
    std::vector<Platform::RaycastHit> hits;
    bool sightBlocked = false;
    bool playerIsBehind = false;
    float targetEyeHeight = 0;
    /// Heard the player: heads for his last known point.
    bool pursueTarget = false;
    Platform::Vector3 lastVisibleTargetPosition{0, 0, 0};
    /// Game time until which a lost target is still searched for.
    float timeout = 0;
    bool heardPlayer = false;
    bool heardTarget = false;
    bool damaged = false;
    float lastDamageTime = 0;
    /// Layers of the sight cast (0, 10, 11, 13 and 20 from enable).
    int searchMask = 0;
    /// First hit of the sight cast that belongs to the target.
    Platform::RaycastHit attackHit;

    // ---- reload ----
    bool isReloading = false;
    float reloadTime = 3;
    /// Reload cycle length in shot counts (0: never reloads).
    int magzineSize = 4;
    float startReloading = 1;
    int shootCount = 1;
    bool reloadJustEnded = false;

    // ---- legacy clips ----
    std::string idleAnim, walkAnim, runAnim, shootAnim, reloadAnim;

    void Bind(Platform::Binder& binder) override;
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    // ---- movement primitives and commands ----
    void SpawnNPC();
    /// Heads for position at speedAmt, unless a shot is in progress.
    void TravelToPoint(const Platform::Vector3& position);
    /// Picks the moving clip (or the standing one, which may start a reload) and the step interval.
    void SetSpeed(float speed);
    /// The waypoint after the one at index curWaypointNumber, ping-ponging along the route.
    Platform::Transform* PickNextWaypoint(Platform::Transform* currentWaypoint, int curWaypointNumber);
    /// The player used this NPC: follow or stay, with a voice line; a quick series makes a joke.
    void CommandNPC();
    void GoToPosition(const Platform::Vector3& position, bool runToPos);
    void ChangeFaction(int factionChange);

    // ---- perception and attack ----
    /// Updates the hearing and sight flags.
    void CanSeeTarget();
    /// Heads for a lost target (the argument is not used).
    void SearchTarget(const Platform::Vector3& position);

    Platform::Routine StandWatch();
    Platform::Routine Patrol();
    Platform::Routine PlayFootSteps();
    Platform::Routine UpdateModelYaw();
    Platform::Routine AttackTarget();
    Platform::Routine Shoot();
    Platform::Routine RotateTowards(Platform::Vector3 position, float rotationSpeed, float turnTimer, bool attacking);
    Platform::Routine ReloadComplete();

    // ---- NpcBrain (the kit's calls) ----
    int Faction() const override { return factionNum; }
    float EyeHeight() const override { return eyeHeight; }
    bool Thinking() const override;
    void Hurt(Platform::Transform* attacker, bool byPlayer) override;
    void TargetChosen(Platform::Transform& chosen, Platform::NpcBrain* targetBrain, float chosenEyeHeight,
                      const Platform::Vector3& targetEye) override;

    /// The NPC's eye point, and the current target's (its position when there is none).
    Platform::Vector3 EyePoint() const;
    Platform::Vector3 TargetEyePoint() const;

private:
    Platform::Connection deathConnection_;
    Platform::Ref<Platform::CharacterDamage> listenedTo_;

    void SetUpSounds();
    void SetUpAnimations();
    void FindPlayer();
    bool TargetIsPlayer() const;
    void UpdateAttackRange();
    bool ShouldAttack() const;
    /// Starts the attack routine and waits until it ends.
    Platform::Routine RunAttack();
    void StartBehaviour(Platform::Routine routine, const char* name);
    void FindClosestTarget();
    /// Runs to the player when far, walks when near (2 s after the last run).
    void FollowPlayerStep();
    /// Stops the agent and shows the standing pose.
    void Halt();
    void ShowIdle();
    void StopAgent();
    void PlayClip(const std::string& name);
    void CrossFadeClip(const std::string& name, float fade);
    void SetBools(bool idle, bool walk, bool run, bool attacking);
    void PlayVoice(const std::string& clip, float volume);
    void PlayVoiceLine(const std::string& first, const std::string& second);
    float JokeLength() const;
    float Now() const;
};
