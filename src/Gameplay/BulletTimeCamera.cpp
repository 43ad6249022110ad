#include "Gameplay/BulletTimeCamera.h"

#include "Gameplay/GamePlayManager.h"
#include "Gameplay/GamePlayUIManager.h"
#include "Gameplay/Levels/ChapterScript.h"
#include "Gameplay/Levels/LevelScript.h"
#include "Menus/Session/PhysicsLayers.h"
#include "Menus/Session/SessionManager.h"
#include "Menus/Session/SoundManager.h"
#include "Platform/Animation/Animation.h"
#include "Platform/Animation/Tweens.h"
#include "Platform/Core/Time.h"
#include "Platform/FirstPerson/CharacterDamage.h"
#include "Platform/FirstPerson/PlayerController.h"
#include "Platform/Services/Device.h"
#include "Targets/AnimalTraits.h"
#include "Targets/QorvanAnimalDamage.h"
#include "Targets/QorvanCharacterDamage.h"
#include "Weapons/Bullet.h"
#include "Weapons/Shake.h"
#include "Weapons/WeaponBehavior.h"
#include "Weapons/WeaponBehaviourExtention.h"

using Platform::GameObject;
using Platform::Transform;
using Platform::Vector3;

namespace {

bool AdmitsBulletTime(int layer) {
    return layer == PhysicsLayer::Animal || layer == PhysicsLayer::NpcBodyPart || layer == PhysicsLayer::BulletTimeTarget ||
           layer == PhysicsLayer::Person;
}

} // namespace

bool BulletTimeCamera::Qualifies(const Platform::RaycastHit& hit, const GameObject& bullet, float damageAmt) const {
    Platform::Collider* collider = hit.collider.Get();
    LevelScript* level = hub_.CurrentLevelScript();
    if (!collider || !level || hub_.IsFreeMode()) return false;
    GameObject& struck = collider->gameObject();
    const Vector3 apart = bullet.transform().position() - collider->transform().position();
    if (glm::dot(apart, apart) < minimumSquaredDistance) return false;
    const std::optional<AnimalTraits> animal = AnimalTraits::InParents(struck);
    if (struck.layer() == PhysicsLayer::Animal && animal && animal->HeadshotKill && !struck.CompareTag("Head")) return false;
    const int needed = level->levelData ? level->levelData->totalKillCount : 0;
    if (level->killCount != needed - 1) return false;
    if (!AdmitsBulletTime(struck.layer())) return false;
    if (animal && animal->type == AnimalTypeEnum::OTHER) return false;
    auto* damage = struck.GetComponentInParent<QorvanAnimalDamage>(true);
    if (damage && damage->hitPoints - damageAmt > 0) return false;
    auto* person = struck.GetComponentInParent<QorvanCharacterDamage>(true);
    if (person && person->hitPoints - damageAmt > 0) return false;
    // An armed person's body part: the kit's hit points its brain holds.
    auto* armed = person ? nullptr : struck.GetComponentInParent<Platform::CharacterDamage>(true);
    if (armed && struck.layer() == PhysicsLayer::NpcBodyPart && armed->hitPoints - damageAmt > 0) return false;
    return true;
}

bool BulletTimeCamera::Request(Platform::ImpactEffects* impactEffectsComponent, WeaponBehavior* weaponBehaviour,
                               const Platform::RaycastHit& hit, GameObject* bullet, float damageAmt,
                               const Vector3& directionArg, const Vector3& playerPos, Transform* myTransform,
                               bool isPlayer, bool isExplosion) {
    // A weapon whose bullet cannot fly keeps its hit: bullet time would never strike.
    if (!bullet || !bullet->GetComponent<Bullet>() || !Qualifies(hit, *bullet, damageAmt)) return false;
    SoundManager::PlayFX(SoundManager::FX::Fire);
    FreezeTheLevel(weaponBehaviour);
    LetTheBulletGo(*bullet, impactEffectsComponent, hit, damageAmt, directionArg, playerPos, myTransform, isPlayer,
                   isExplosion);
    // Qualifies has already refused a hit without a collider, so this dereference needs no test of
    // its own.
    Transform& target = hit.collider->transform();
    GameObject* cameraHolder = PlaceDeathCamera(target);
    hub_.StartRoutine(DeathTimer(&bullet->transform(), &target, cameraHolder), "DeathTimer");
    return true;
}

void BulletTimeCamera::FreezeTheLevel(WeaponBehavior* weapon) {
    if (weapon) {
        if (GameObject* mesh = weapon->weaponMesh.Get())
            if (auto* animation = mesh->GetComponent<Platform::Animation>()) animation->Stop();
        weapon->SetEnabled(false);
        // Runs on the hub, as the weapon has just been disabled.
        hub_.StartRoutine(HideMuzzleFlash(weapon->muzzleFlash), "HideMuzzleFlash");
    }
    if (LevelScript* level = hub_.CurrentLevelScript()) level->SlowDownEnvironment();
    SoundManager::SetMusic(SoundManager::Music::GamePlay, SoundManager::MusicState::Pause);
    SoundManager::StopFX(SoundManager::FX::Alert);
    if (Platform::PlayerController* player = hub_.playerControllerScript.Get()) player->invulnerable = true;
    if (GamePlayUIManager* hud = hub_._gamePlayUIManager.Get()) hud->gameObject().SetActive(false);
    HideScope(weapon);
    for (const auto& camera : hub_.cameras)
        if (Platform::Camera* found = camera.Get()) found->SetEnabled(false);
    // Stays set after the finale; GamePlayManager::ShowEndScreen clears it.
    SessionManager::isSlowMotion = true;
}

void BulletTimeCamera::HideScope(WeaponBehavior* weapon) {
    // The scope picture lies over every camera: a zoomed shot would follow the bullet through it.
    auto* zoom = weapon ? weapon->GetComponent<WeaponBehaviourExtention>() : nullptr;
    if (GameObject* overlay = zoom ? zoom->zoomScopeImage.Get() : nullptr) overlay->SetActive(false);
}

// The reference is taken by value and tested after the wait, because the flash may be gone by the
// time the routine resumes.
Platform::Routine BulletTimeCamera::HideMuzzleFlash(Platform::Ref<Transform> flash) {
    co_await Platform::WaitForSeconds(muzzleFlashSeconds);
    if (flash) flash->gameObject().SetActive(false);
}

void BulletTimeCamera::LetTheBulletGo(GameObject& bullet, Platform::ImpactEffects* effects,
                                      const Platform::RaycastHit& hit, float damageAmt, const Vector3& directionArg,
                                      const Vector3& playerPos, Transform* myTransform, bool isPlayer,
                                      bool isExplosion) {
    // The holder keeps the bullet where the shot left the weapon while the weapon moves on.
    GameObject* holder = GameObject::Create("BulletHolder");
    // The holder must take the bullet's pose before the bullet becomes its child.
    holder->transform().SetPositionAndRotation(bullet.transform().position(), bullet.transform().rotation());
    bullet.transform().SetParent(&holder->transform(), true);
    bullet.SetActive(true);
    // Request has checked that the Bullet component exists, hence no null test here.
    bullet.GetComponent<Bullet>()->SetAttributes(effects, hit, damageAmt, directionArg, playerPos, myTransform, isPlayer,
                                                 isExplosion);
}

GameObject* BulletTimeCamera::PlaceDeathCamera(const Transform& target) {
    GameObject* holder = GameObject::Create("");
    // Only the yaw is copied, so a target lying or leaning on a slope does not tilt the camera.
    // The holder sits at the target and serves as a pivot: when DeathTimer turns it, the camera
    // swings around the target at a constant distance of 3.
    holder->transform().SetPositionAndRotation(target.position(),
                                               Platform::Quaternions::FromEuler({0, target.eulerAngles().y, 0}));
    if (GameObject* camera = hub_.Death_Camera.Get()) {
        camera->transform().SetParent(&holder->transform(), false);
        camera->transform().SetLocalPosition({0, 0, 3});
        camera->transform().SetLocalRotation(Platform::Quaternions::FromEuler({0, 180, 0}));
    }
    return holder;
}

Platform::Routine BulletTimeCamera::DeathTimer(Platform::Ref<Transform> bullet, Platform::Ref<Transform> target,
                                               Platform::Ref<GameObject> cameraHolder) {
    finale_ = Finale::Closing;
    cameraHolder_ = cameraHolder;
    auto closing = [&] {
        if (!bullet || !target || !Bullet::instance || !Bullet::instance->gameObject().activeInHierarchy()) return false;
        return glm::length(bullet->position() - target->position()) > finaleDistance;
    };
    while (closing()) co_await Platform::NextFrame();

    SlowTheWorld();
    co_await Platform::WaitForSecondsRealtime(slowSeconds);
    ShowTheDeathCamera();
    co_await Platform::WaitForSecondsRealtime(shakenSeconds);
    RestoreTime();
}

void BulletTimeCamera::SlowTheWorld() {
    if (GameObject* holder = cameraHolder_.Get()) {
        Transform& turning = holder->transform();
        const Vector3 turned{0, turning.localEulerAngles().y + cameraTurnDegrees, 0};
        Platform::Tweens::Current().LocalRotate(turning, turned, cameraTurnSeconds, Platform::RotateMode::Fast);
    }
    Platform::Time::SetTimeScale(finaleTimeScale);
    Platform::Time::SetFixedDeltaTime(Platform::Time::timeScale() * physicsStepPerTimeScale);
    finale_ = Finale::Slowed;
}

void BulletTimeCamera::ShowTheDeathCamera() {
    Platform::Device::Vibrate();
    if (GameObject* camera = hub_.Death_Camera.Get()) {
        camera->SetActive(true);
        if (auto* shake = camera->GetComponent<Shake>()) shake->SetEnabled(true);
    }
    finale_ = Finale::Shaken;
}

void BulletTimeCamera::RestoreTime() {
    Platform::Time::SetTimeScale(1);
    Platform::Time::SetFixedDeltaTime(Platform::Time::timeScale() * physicsStepPerTimeScale);
    finale_ = Finale::Over;
}

bool BulletTimeCamera::SkipToTheKill() {
    if (finale_ == Finale::None || finale_ == Finale::Over) return false;
    hub_.StopRoutine("DeathTimer");
    // What the timer had still to do, in its order, without its waits: the strike the dash would
    // have ended in, the slowed finale, the death camera, normal time.
    if (finale_ == Finale::Closing) {
        if (Bullet* bullet = Bullet::instance; bullet && !bullet->isTargetHit && bullet->gameObject().activeInHierarchy()) {
            bullet->transform().SetPosition(bullet->hit.point);
            bullet->TargetHit(bullet->hit.collider.Get());
        }
        SlowTheWorld();
    }
    if (finale_ == Finale::Slowed) ShowTheDeathCamera();
    RestoreTime();
    return true;
}
