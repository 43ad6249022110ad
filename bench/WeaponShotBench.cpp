// One shot of the player's rifle resolved in a level-sized hunting ground: a 1 km terrain with
// 2,000 pieces of scenery and 20 animals with hit points, the player rig of the gameplay scene and
// the hub's listeners on the weapon's events. Each iteration aims the camera and resolves one shot:
// the shot event, the bullet taken and reported, the 1,200 m ray, the hit by layer (damage, sound,
// re-tag, hit-time stamp, or the missed-shot event), the tracer and the impact effects.
#include "BenchTerrain.h"
#include "Menus/Session/SoundManager.h"
#include "Platform/Audio/Audio.h"
#include "Platform/Audio/AudioClip.h"
#include "Platform/Audio/AudioSource.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Transform.h"
#include "Platform/FirstPerson/FirstPerson.h"
#include "Platform/Physics/BoxCollider.h"
#include "Platform/Physics/CapsuleCollider.h"
#include "Platform/Physics/Physics.h"
#include "Platform/Physics/SphereCollider.h"
#include "Platform/Physics/TerrainCollider.h"
#include "Platform/Render/Camera.h"
#include "Targets/QorvanAnimalDamage.h"
#include "Weapons/ScopeRangeReadout.h"
#include "Weapons/WeaponBehavior.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <vector>

namespace {

using namespace Platform;

constexpr float groundSize = 1000;  // metres a side
constexpr int sceneryCount = 2000;
constexpr int animalCount = 20;

// The order matters: the benchmark casts its argument straight to this type, so 0, 1 and 2 must
// stay animal, scenery and sky.
enum class Aim { Animal, Scenery, Sky };

// The engine is the first member, so it is built before the rest and destroyed after it, the
// listeners included. The raw pointers refer to objects of the running world and are not deleted
// here.
struct ShotWorld {
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
    TerrainCollider* terrain = nullptr;
    std::vector<Transform*> animals;
    std::vector<Vector3> sceneryPoints;
    Transform* camera = nullptr;
    WeaponBehavior* weapon = nullptr;
    std::vector<ScopedConnection> listeners;
    int shots = 0, reports = 0, misses = 0;
    // The fixed seed repeats the same sequence in each run. All placement draws from it in turn,
    // so an added or removed draw moves everything placed afterwards.
    std::mt19937 random{20261223};

    // The terrain must come first, because scenery, animals and rig all ask OnGround for its
    // height. The five frames, about 0.08 s of game time, run before the first shot is fired.
    ShotWorld() {
        MakeTerrain();
        for (int i = 0; i < sceneryCount; ++i) AddScenery(i);
        for (int i = 0; i < animalCount; ++i) AddAnimal();
        AddSounds();
        AddRig();
        Listen();
        for (int frame = 0; frame < 5; ++frame) engine->RunFrame(1.0 / 60);
    }

    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); }
    // Lift is how far the object's origin sits above the terrain at that spot.
    Vector3 OnGround(float x, float z, float lift) const { return {x, terrain->SampleHeight({x, 0, z}) + lift, z}; }

    void MakeTerrain() {
        terrain = BenchSupport::MakeRollingTerrain(groundSize);
    }

    void AddScenery(int index) {
        const float x = Uniform(-480, 480), z = Uniform(-480, 480);
        GameObject& piece = *GameObject::Create("Scenery");
        // Over 2,000 pieces the remainder gives 500 trunks, 500 bushes and 1,000 boxes, as
        // remainders 2 and 3 both fall to the last branch.
        if (index % 4 == 0) {  // tree trunks
            auto* trunk = piece.AddComponent<CapsuleCollider>();
            trunk->SetRadius(Uniform(0.2f, 0.5f));
            trunk->SetHeight(Uniform(4, 9));
            // Half the height as lift stands the trunk on the ground: a 6 m trunk has its middle 3
            // m up.
            piece.transform().SetPosition(OnGround(x, z, trunk->height() / 2));
        } else if (index % 4 == 1) {  // bushes
            auto* bush = piece.AddComponent<SphereCollider>();
            bush->SetRadius(Uniform(0.4f, 1.2f));
            piece.transform().SetPosition(OnGround(x, z, bush->radius()));
        } else {  // rocks and huts
            const Vector3 size(Uniform(0.5f, 4), Uniform(0.5f, 3), Uniform(0.5f, 4));
            piece.AddComponent<BoxCollider>()->SetSize(size);
            piece.transform().SetPositionAndRotation(OnGround(x, z, size.y / 2),
                                                     Quaternions::FromEuler({0, Uniform(0, 360), 0}));
        }
        // This is the middle of the piece, not its foot, so a shot aimed here goes for the body of
        // the collider.
        sceneryPoints.push_back(piece.transform().position());
    }

    /// An animal as the targets' templates build it: hit points on the root, body and head on layer 15.
    void AddAnimal() {
        GameObject& animal = *GameObject::Create("Deer");
        // The animal stays inactive until its parts, hit points and position are set, then goes
        // live complete.
        animal.SetActive(false);
        animal.SetLayer(15);
        // A float this large can't register a loss of 100: the subtraction rounds back to the same
        // value. The counting pass in BM_WeaponShot therefore sets a smaller number first.
        animal.AddComponent<QorvanAnimalDamage>()->hitPoints = std::numeric_limits<float>::max();  // never dies
        auto* body = animal.AddComponent<CapsuleCollider>();
        body->SetDirection(2);
        body->SetRadius(0.4f);
        body->SetHeight(1.6f);
        GameObject& head = *GameObject::Create("Head", &animal.transform());
        head.SetLayer(15);
        head.SetTag("Head");
        head.transform().SetLocalPosition({0, 0.5f, 0.9f});
        head.AddComponent<SphereCollider>()->SetRadius(0.2f);
        // Within 600 m of the player's hide at the centre.
        const float bearing = Uniform(0, 2 * Mathf::PI), distance = Uniform(60, 550);
        // Bearing and distance become x and z by sine and cosine, so bearing 0 at 60 m lies at x
        // 0, z 60. The origin is lifted 1 m off the ground.
        animal.transform().SetPosition(OnGround(std::sin(bearing) * distance, std::cos(bearing) * distance, 1));
        animal.SetActive(true);
        animals.push_back(&animal.transform());
    }

    void AddSounds() {
        Audio& audio = engine->System<Audio>();
        // Clips are referred to by name: "Fire" by the weapon's fireSnd, the other two by the
        // sources below. They are generated, so no sound files are needed.
        for (const char* clip : {"Fire", "HeadShot", "BodyShot"})
            audio.AddClip(AudioClip::Generate(clip, 48000, 0.3, [](double) { return 0.1f; }));
        GameObject& sounds = *GameObject::Create("SoundManager");
        sounds.SetActive(false);
        auto* manager = sounds.AddComponent<SoundManager>();
        // Each pair joins a SoundManager field, as a pointer to member, with its clip; every pass
        // gives the field a source of its own.
        for (auto [field, clip] : {std::pair{&SoundManager::headShot, "HeadShot"}, std::pair{&SoundManager::bodyShot, "BodyShot"}}) {
            AudioSource* source = sounds.AddComponent<AudioSource>();
            source->playOnAwake = false;
            source->SetClip(clip);
            manager->*field = source;
        }
        sounds.SetActive(true);
    }

    /// The gameplay scene's rig, standing on a tall hide (30 m) at the centre of the ground.
    void AddRig() {
        // The tree is Rig with Player and Camera beneath it, Holder under Camera and Weapon5 under
        // Holder. Turning the camera therefore turns the weapon too.
        GameObject& rig = *GameObject::Create("Rig");
        rig.SetActive(false);
        rig.transform().SetPosition(OnGround(0, 0, 30));
        GameObject& player = *GameObject::Create("Player", &rig.transform());
        player.SetLayer(11);
        player.AddComponent<CapsuleCollider>();
        auto* controller = player.AddComponent<PlayerController>();
        player.AddComponent<PlayerWalker>();
        GameObject& cameraObject = *GameObject::Create("Camera", &rig.transform());
        cameraObject.SetTag("MainCamera");
        // With the rig 30 m up, the eye is 31.6 m above the ground at the centre.
        cameraObject.transform().SetLocalPosition({0, 1.6f, 0});
        cameraObject.AddComponent<Camera>();
        camera = &cameraObject.transform();
        GameObject& holder = *GameObject::Create("Holder", &cameraObject.transform());
        holder.AddComponent<IronSights>();
        auto* list = holder.AddComponent<WeaponList>();
        holder.AddComponent<ImpactEffects>();
        for (int i = 0; i < 3; ++i) holder.AddComponent<AudioSource>()->playOnAwake = false;
        controller->weaponObj = &holder;
        GameObject& weaponObject = *GameObject::Create("Weapon5", &holder.transform());
        weapon = weaponObject.AddComponent<WeaponBehavior>();
        weapon->weaponNumber = 5;
        weapon->damage = 100;
        weapon->range = 1200;
        weapon->shotSpread = 0.0006f;
        weapon->bulletsPerClip = weapon->bulletsLeft = 7;
        // All layers but 2 and 11 can be hit. Layer 11 is the player's own capsule, which must not
        // stop the bullet; the animals' layer 15 stays in the mask.
        weapon->bulletMask = ~((1 << 2) | (1 << 11));
        weapon->fireSnd = "Fire";
        list->weapons = {&weaponObject};
        rig.SetActive(true);
    }

    /// What the gameplay hub and the HUD listen to.
    void Listen() {
        // The events belong to the class, not to this weapon, and the lambdas capture this. The
        // world must therefore stay at its address as long as they are connected.
        listeners.emplace_back(WeaponBehavior::onFireOneShot, WeaponBehavior::onFireOneShot.Add([this] { ++shots; }));
        listeners.emplace_back(WeaponBehavior::onBulletsUpdate,
                               WeaponBehavior::onBulletsUpdate.Add([this](int, int) { ++reports; }));
        listeners.emplace_back(WeaponBehavior::OnFirstShotMissed,
                               WeaponBehavior::OnFirstShotMissed.Add([this] { ++misses; }));
    }

    /// Where the i-th shot of a kind is aimed.
    Vector3 AimPoint(Aim aim, std::size_t i) const {
        switch (aim) {
            case Aim::Animal: return animals[i % animals.size()]->position();
            // 7919 shares no factor with 2,000, so the walk jumps about yet repeats no piece
            // within 2,000 shots: i = 1 gives piece 1919, i = 2 gives 1838. It also mixes trunks,
            // bushes and boxes.
            case Aim::Scenery: return sceneryPoints[(i * 7919) % sceneryPoints.size()];
            case Aim::Sky: break;
        }
        // The bearing advances 0.37 rad a shot, and the point lies 100 m out and 60 m above the
        // camera, about 31 degrees up.
        const float bearing = static_cast<float>(i) * 0.37f;
        return camera->position() + Vector3(std::sin(bearing), 0.6f, std::cos(bearing)) * 100.0f;
    }
};

void BM_WeaponShot(benchmark::State& state) {
    ShotWorld world;
    const Aim aim = static_cast<Aim>(state.range(0));
    std::vector<Vector3> points;
    // The points are worked out beforehand, so the timed loop only looks one up.
    for (std::size_t i = 0; i < 256; ++i) points.push_back(world.AimPoint(aim, i));
    WeaponBehavior& weapon = *world.weapon;
    // Once over the aim points first, counting the shots that reach an animal.
    int animalHits = 0;
    for (const Vector3& point : points) {
        std::vector<float> before;
        // The assignment sets the hit points and stores the same value for comparison. At one
        // million a float still shows a loss of 100, leaving 999,900.
        for (Transform* animal : world.animals) before.push_back(animal->gameObject().GetComponent<QorvanAnimalDamage>()->hitPoints = 1e6f);
        world.camera->LookAt(point);
        weapon.StartRoutine(weapon.FireOneShot(), "FireOneShot");
        // No frame runs between the shot and this check, so only damage done before StartRoutine
        // returns is counted.
        for (std::size_t i = 0; i < world.animals.size(); ++i) {
            auto* damage = world.animals[i]->gameObject().GetComponent<QorvanAnimalDamage>();
            animalHits += damage->hitPoints < before[i];
            damage->hitPoints = std::numeric_limits<float>::max();
        }
    }
    // Cleared so that the shares below cover the timed shots alone.
    world.shots = world.reports = world.misses = 0;
    std::size_t next = 0;
    for (auto _ : state) {
        world.camera->LookAt(points[next++ % points.size()]);
        // A shot takes a bullet, so without the refill the clip of 7 would run empty.
        weapon.bulletsLeft = weapon.bulletsPerClip;
        weapon.StartRoutine(weapon.FireOneShot(), "FireOneShot");
    }
    // Missed share and reports are divided by the shots the event announced, not by iterations.
    // The animal share comes from the untimed pass: 192 hits over 256 points would show as 0.75.
    const double shots = static_cast<double>(world.shots);
    state.counters["animal share"] = double(animalHits) / double(points.size());
    state.counters["missed share"] = double(world.misses) / shots;
    state.counters["reports"] = double(world.reports) / shots;
}
BENCHMARK(BM_WeaponShot)->Arg(0)->Arg(1)->Arg(2)->ArgName("aim (0 animal, 1 scenery, 2 sky)");

/// The scope's range finder, read every frame the scope shows: one spread-free ray along the
/// weapon's aim, out to 3,000 m (past the 1,200 m reach, to say what lies out of it).
void BM_ScopeRangeFinder(benchmark::State& state) {
    ShotWorld world;
    const Aim aim = static_cast<Aim>(state.range(0));
    auto* finder = world.camera->gameObject().AddComponent<ScopeRangeReadout>();
    std::vector<Vector3> points;
    for (std::size_t i = 0; i < 256; ++i) points.push_back(world.AimPoint(aim, i));
    std::size_t next = 0, measured = 0;
    for (auto _ : state) {
        world.camera->LookAt(points[next++ % points.size()]);
        measured += finder->MeasureRange(*world.weapon).has_value();
    }
    state.counters["measured share"] = double(measured) / double(next);
}
BENCHMARK(BM_ScopeRangeFinder)->Arg(0)->Arg(1)->Arg(2)->ArgName("aim (0 animal, 1 scenery, 2 sky)");

} // namespace
