// The combat half of the brain: hearing and sight, the attack routine, the shot, turning on the
// spot, searching for a lost target and reloading.
#include <glm/geometric.hpp>

#include "Platform/Animation/Animation.h"
#include "Platform/Animation/Animator.h"
#include "Platform/Audio/AudioSource.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Random.h"
#include "Platform/Core/Time.h"
#include "Platform/FirstPerson/NPCWeapon.h"
#include "Platform/Navigation/NavMeshAgent.h"
#include "Targets/AI.h"

using Platform::Vector3;

namespace {
constexpr const char* turnRoutine = "RotateTowards";
constexpr const char* shootRoutine = "Shoot";
/// Below this dot of facing and the way to the player, he is behind the NPC.
constexpr float behindDot = -0.45f;
/// Seconds a seen target is still searched for once lost; the shooting pose after a shot.
constexpr float searchTime = 6;
constexpr float poseTime = 2;
/// The sight cast's radius, as a share of the agent's.
constexpr float sightRadiusShare = 0.35f;
constexpr float defaultAgentRadius = 0.5f;

Vector3 Flat(const Vector3& v) { return {v.x, 0, v.z}; }
} // namespace

Vector3 AI::EyePoint() const { return transform().position() + upVec * eyeHeight; }

Vector3 AI::TargetEyePoint() const {
    const Platform::Transform* aim = target.Get();
    return aim ? aim->position() + aim->up() * targetEyeHeight : Vector3{0, 0, 0};
}

bool AI::TargetIsPlayer() const {
    const Platform::Transform* aim = target.Get();
    return aim && aim == playerTransform.Get();
}

// ---- perception ----

void AI::CanSeeTarget() {
    const float now = static_cast<float>(Platform::Time::time());
    const Vector3 eye = EyePoint();
    Platform::Transform* player = playerTransform.Get();
    Platform::Transform* aim = target.Get();

    // Hearing: a hostile NPC, or one the player has attacked, hears him within its listen range.
    if ((factionNum != 1 || playerAttacked) && !heardPlayer && !huntPlayer && player &&
        Platform::Distance(player->position(), eye) < listenRange && (!aim || aim == player)) {
        pursueTarget = true;
        heardPlayer = true;
        return;
    }
    if (!aim || aim != player) {
        targetVisible = false;
        return;
    }
    targetPos = TargetEyePoint();
    const Vector3 toTarget = targetPos - eye;
    targetDistance = glm::length(toTarget);
    targetDirection = targetDistance > 0 ? toTarget / targetDistance : transform().forward();
    if (targetDistance > attackRangeAmt) {
        sightBlocked = true;
        targetVisible = false;
        return;
    }
    const Platform::NavMeshAgent* navigation = agent.Get();
    const float radius = sightRadiusShare * (navigation ? navigation->radius : defaultAgentRadius);
    hits = Platform::Physics::SphereCastAll(eye, radius, targetDirection, targetDistance, searchMask);

    const bool behind = glm::dot(targetDirection, transform().forward()) < behindDot;
    if (!huntPlayer && timeout < now && now - attackedTime > hurtWindow && !heardPlayer && behind) {
        sightBlocked = true;
        playerIsBehind = true;
        targetVisible = false;
        return;
    }
    playerIsBehind = false;
    // The first hit of the target, unless something else comes first; a friendly NPC the player
    // has not attacked records none.
    const bool recordsHits = factionNum != 1 || playerAttacked;
    for (const Platform::RaycastHit& hit : hits) {
        const Platform::Transform* struck = hit.transform();
        if (!struck || !recordsHits) break;
        const bool ofTarget = struck->IsChildOf(*aim);
        if (!ofTarget && !struck->IsChildOf(transform())) break;
        if (ofTarget) {
            attackHit = hit;
            break;
        }
    }
    // Obstacles do not hide the player: only range and the behind test do.
    sightBlocked = false;
    pursueTarget = false;
    targetVisible = true;
}

// ---- attack ----

Platform::Routine AI::AttackTarget() {
    for (;;) {
        if (Platform::Time::timeSinceLevelLoad() < 1) co_await Platform::WaitForSeconds(1);
        Platform::Transform* player = playerTransform.Get();
        if (!target && !huntPlayer) {
            timeout = 0;
            heardTarget = false;
            damaged = false;
            TargetAIComponent.Reset();
            co_return;
        }
        const float now = static_cast<float>(Platform::Time::time());
        if (now - lastTauntTime > tauntDelay && Platform::Random::value() < tauntChance &&
            (alertTaunt || alertSnds.empty()) && !tauntSnds.empty()) {
            PlayVoice(tauntSnds[static_cast<std::size_t>(Platform::Random::Range(0, static_cast<int>(tauntSnds.size())))],
                      tauntVol);
            lastTauntTime = now;
        }
        if (!alertTaunt && !alertSnds.empty()) {
            PlayVoice(alertSnds[static_cast<std::size_t>(Platform::Random::Range(0, static_cast<int>(alertSnds.size())))],
                      alertVol);
            lastTauntTime = now;
            alertTaunt = true;
        }

        if (huntPlayer) {
            target = player;
            speedAmt = runSpeed;
            if (player) TravelToPoint(player->position());
        }
        const Platform::Transform* aim = target.Get();
        const float distance = aim ? Platform::Distance(transform().position(), aim->position()) : 0;
        if (!huntPlayer) {
            if (heardPlayer && TargetIsPlayer()) {
                speedAmt = runSpeed;
                SearchTarget(lastVisibleTargetPosition);
            }
            if (heardTarget) {
                speedAmt = runSpeed;
                SearchTarget(lastVisibleTargetPosition);
            }
            if (distance > attackRangeAmt) {
                speedAmt = walkSpeed;
                co_return;
            }
        }
        if (!pursueTarget) lastVisibleTargetPosition = TargetEyePoint();
        CanSeeTarget();

        if (targetVisible) {
            timeout = now + searchTime;
            if (distance > shootRange) {
                if (!huntPlayer) SearchTarget(lastVisibleTargetPosition);
            } else {
                if (!turning) {
                    StopRoutine(turnRoutine);
                    StartRoutine(RotateTowards(lastVisibleTargetPosition, 20, 2, true), turnRoutine);
                }
                speedAmt = 0;
                SetSpeed(0);
                if (Platform::NavMeshAgent* navigation = agent.Get()) navigation->speed = 0;
            }
            speedAmt = runSpeed;
            const Vector3 toAim = Flat(lastVisibleTargetPosition - EyePoint());
            const float angle = Platform::Angle(transform().forward(), toAim);
            if (distance < shootRange && angle < shootAngle) {
                if (attackFinished && !isReloading) {
                    StartRoutine(Shoot(), shootRoutine);
                    co_await Platform::WaitWhile([this] { return IsRunning(shootRoutine); });
                    co_await Platform::WaitForSeconds(tickSeconds);
                    continue;
                }
                speedAmt = 0;
                SetSpeed(0);
                StopAgent();
            }
        } else if (!huntPlayer && attackFinished) {
            if (timeout < now) {
                heardTarget = false;
                alertTaunt = false;
                speedAmt = 0;
                SetSpeed(0);
                StopAgent();
                co_return;
            }
            speedAmt = runSpeed;
            SetSpeed(runSpeed);
            SearchTarget(lastVisibleTargetPosition);
        }
        co_await Platform::WaitForSeconds(tickSeconds);
    }
}

Platform::Routine AI::Shoot() {
    attackFinished = false;
    if (animatorMode) {
        SetBools(false, false, false, true);
    } else {
        ++shootCount;
        PlayClip(shootAnim);
    }
    speedAmt = 0;
    SetSpeed(0);  // may start a reload
    StopAgent();
    co_await Platform::WaitForSeconds(delayShootTime);

    // A friendly NPC the player has not attacked takes no aim at him: his shot is left out.
    const bool hostileShot = factionNum != 1 || playerAttacked || !TargetIsPlayer();
    if (Platform::NPCWeapon* weapon = npcWeapon.Get(); weapon && target && hostileShot)
        weapon->Fire(EyePoint(), TargetEyePoint(), target.Get(), &transform());
    if (cancelAttackTaunt)
        if (Platform::AudioSource* voice = vocalFx.Get()) voice->Stop();
    attackTime = static_cast<float>(Platform::Time::time()) + poseTime;

    if (animatorMode) {
        co_await Platform::WaitForSeconds(delayShootTime + Platform::Random::Range(shotDuration, shotDuration + 0.75f));
    } else {
        Platform::Animation* clips = AnimationComponent.Get();
        const Platform::AnimationState* shot = clips ? clips->GetState(shootAnim) : nullptr;
        const float clipLength = shot ? shot->length() : 0;
        co_await Platform::WaitForSeconds(clipLength + delayShootTime +
                                          Platform::Random::Range(shotDuration, shotDuration + randShotDelay));
    }
    attackFinished = true;
    if (animatorMode)
        if (Platform::Animator* animator = AnimatorComponent.Get()) animator->SetBool("Attacking", false);
}

Platform::Routine AI::RotateTowards(Vector3 position, float rotationSpeed, float turnTimer, bool attacking) {
    const double start = Platform::Time::time();
    SetSpeed(0);
    StopAgent();
    while (Platform::Time::time() - start < turnTimer && !cancelRotate) {
        turning = true;
        Vector3 aimPoint = position;
        if (pursueTarget) {
            aimPoint = lastVisibleTargetPosition;
        } else {
            if (target && attacking && TargetIsPlayer()) aimPoint = TargetEyePoint();
            lastVisibleTargetPosition = aimPoint;
        }
        const Vector3 look = Flat(aimPoint - transform().position());
        if (look.x == 0 || look.z == 0) break;  // straight along an axis: the turn ends at once
        const Platform::Quaternion wanted = Platform::Quaternions::LookRotation(look);
        const Platform::Quaternion turned =
            Platform::Quaternions::Slerp(transform().rotation(), wanted, rotationSpeed * Platform::Time::deltaTime());
        const float yaw = Platform::Quaternions::ToEuler(turned).y;
        transform().SetRotation(Platform::Quaternions::FromEuler({0, yaw, 0}));
        co_await Platform::NextFrame();
    }
    cancelRotate = false;
    turning = false;
}

void AI::SearchTarget(const Vector3&) {
    if (!attackFinished || isReloading) return;
    if (TargetIsPlayer()) {
        if (huntPlayer) return;
        speedAmt = runSpeed;
        if (Platform::Transform* player = playerTransform.Get()) TravelToPoint(player->position());
        return;
    }
    timeout = 0;
    damaged = false;
}

// ---- reload ----

Platform::Routine AI::ReloadComplete() {
    co_await Platform::WaitForSeconds(startReloading);
    PlayClip(reloadAnim);
    if (Platform::NPCWeapon* weapon = npcWeapon.Get()) weapon->PlayReloadSound();
    co_await Platform::WaitForSeconds(reloadTime);
    isReloading = false;
    reloadJustEnded = true;
    attackFinished = true;
    const Platform::Transform* aim = target.Get();
    if (!huntPlayer && aim && Platform::Distance(transform().position(), aim->position()) > shootRange) {
        speedAmt = runSpeed;
        SetSpeed(runSpeed);
    }
}
