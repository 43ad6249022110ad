#pragma once
// A player rig as the gameplay scene lays it out, built in code for the weapon's tests: the kit's
// player controller, walker and input on the player object, the main camera, and the holder with
// iron sights, weapon list, impact effects and the three audio sources, holding one weapon.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Audio/Audio.h"
#include "Platform/Audio/AudioSource.h"
#include "Platform/Audio/NullAudioDevice.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Instantiator.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"
#include "Platform/FirstPerson/FirstPerson.h"
#include "Platform/Physics/BoxCollider.h"
#include "Platform/Physics/CapsuleCollider.h"
#include "Platform/Physics/Physics.h"
#include "Platform/Render/Camera.h"
#include "Weapons/InputControl.h"
#include "Weapons/WeaponBehavior.h"

namespace WeaponTest {

using namespace Platform;

inline constexpr double frameStep = 1.0 / 60.0;

/// Records what the weapon's static events said.
struct EventLog {
    int fired = 0;
    int missed = 0;
    std::vector<std::pair<int, int>> bullets;
    std::vector<bool> reloading;
    std::vector<ScopedConnection> connections;

    EventLog() {
        connections.emplace_back(WeaponBehavior::onFireOneShot, WeaponBehavior::onFireOneShot.Add([this] { ++fired; }));
        connections.emplace_back(WeaponBehavior::OnFirstShotMissed,
                                 WeaponBehavior::OnFirstShotMissed.Add([this] { ++missed; }));
        connections.emplace_back(WeaponBehavior::onBulletsUpdate, WeaponBehavior::onBulletsUpdate.Add(
                                                                      [this](int total, int left) {
                                                                          bullets.emplace_back(total, left);
                                                                      }));
        connections.emplace_back(WeaponBehavior::onReloadingWeapon,
                                 WeaponBehavior::onReloadingWeapon.Add([this](bool start) { reloading.push_back(start); }));
    }
    void Reset() {
        fired = missed = 0;
        bullets.clear();
        reloading.clear();
    }
};

class WeaponRig : public ::testing::Test {
public:
    Engine engine;
    GameObject* rig = nullptr;
    GameObject* player = nullptr;
    GameObject* cameraObject = nullptr;
    GameObject* holder = nullptr;
    GameObject* weaponObject = nullptr;
    GameObject* fireButton = nullptr;
    PlayerController* controller = nullptr;
    PlayerWalker* walker = nullptr;
    InputControl* input = nullptr;
    IronSights* sights = nullptr;
    WeaponList* list = nullptr;
    ImpactEffects* effects = nullptr;
    WeaponBehavior* weapon = nullptr;
    std::vector<AudioSource*> sources;

    /// Builds the rig; configure sets the weapon's fields before it wakes.
    template <class Configure>
    void Build(Configure configure) {
        rig = GameObject::Create("Rig");
        rig->SetActive(false);  // everything wakes together, as when a scene loads
        player = GameObject::Create("Player", &rig->transform());
        player->SetTag("Player");
        player->SetLayer(11);
        player->AddComponent<CapsuleCollider>();
        controller = player->AddComponent<PlayerController>();
        walker = player->AddComponent<PlayerWalker>();
        input = player->AddComponent<InputControl>();
        cameraObject = GameObject::Create("Camera", &rig->transform());
        cameraObject->SetTag("MainCamera");
        cameraObject->transform().SetLocalPosition({0, 1.6f, 0});
        cameraObject->AddComponent<Camera>();
        holder = GameObject::Create("Holder", &cameraObject->transform());
        sights = holder->AddComponent<IronSights>();
        list = holder->AddComponent<WeaponList>();
        effects = holder->AddComponent<ImpactEffects>();
        for (int i = 0; i < 3; ++i) {
            AudioSource* source = holder->AddComponent<AudioSource>();
            source->playOnAwake = false;
            sources.push_back(source);
        }
        controller->weaponObj = holder;
        weaponObject = GameObject::Create("Weapon", &holder->transform());
        weapon = weaponObject->AddComponent<WeaponBehavior>();
        weapon->bulletsLeft = 30;
        weapon->fireSnd = "Fire";
        configure(*weapon);
        list->weapons = {weaponObject};
        rig->SetActive(true);
        Time::MarkLevelLoaded();  // the rig arrives as a level does
        fireButton = GameObject::Create("FireButton");
        fireButton->SetTag("FireButton");
    }
    void Build() {
        Build([](WeaponBehavior&) {});
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine.RunFrame(frameStep);
    }
    void Seconds(double seconds) { Frames(static_cast<int>(seconds / frameStep + 0.5)); }
    /// Past the weapon's first pauses: the recovery after start and the reload guard of a level's first 2 s.
    void Settle() { Seconds(2.1); }

    /// The screen's fire button held down and let go.
    void HoldFire() { input->ButtonDown(fireButton); }
    void ReleaseFire() { input->ButtonUp(fireButton); }
    /// One press: held for a frame, then let go for a frame.
    void Tap() {
        HoldFire();
        Frames(1);
        ReleaseFire();
        Frames(1);
    }

    void StallAudio(bool stalled) {
        static_cast<NullAudioDevice&>(Audio::Current().device()).SetAudioOff(stalled);
    }

    /// A static box on layer at distance along the camera's forward axis (+Z).
    GameObject* Target(const std::string& name, int layer, float distance, const Vector3& size = {2, 2, 0.5f}) {
        GameObject* target = GameObject::Create(name);
        target->SetLayer(layer);
        target->transform().SetPosition({0, 1.6f, distance});
        target->AddComponent<BoxCollider>()->SetSize(size);
        return target;
    }
};

} // namespace WeaponTest
