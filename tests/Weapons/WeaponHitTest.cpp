// Hit resolution by the struck object's layer: what each branch damages, stamps and raises (or
// not), the bullet-time request on animals and body parts, head and body sounds, the pellet
// weapon's three flesh impacts, and the second ray under water.
#include "WeaponTestRig.h"

#include <functional>
#include <memory>

#include "Menus/Session/SoundManager.h"
#include "Platform/Audio/AudioClip.h"
#include "Platform/FirstPerson/DamageableProp.h"
#include "Platform/Physics/Rigidbody.h"
#include "Targets/AnimalBehaviour.h"
#include "Targets/BodyPartDamage.h"
#include "Targets/CharacterBehaviour.h"
#include "Targets/PersonDamage.h"
#include "Targets/QorvanAnimalDamage.h"
#include "Targets/QorvanCharacterDamage.h"
#include "Weapons/NpcDamageRelay.h"
#include "Weapons/ShootableTire.h"

namespace {

using namespace Platform;
using namespace WeaponTest;

// ---- doubles of the targets other parts of the game provide ----

class FakeTire final : public Component, public ShootableTire {
public:
    // A tyre receives no damage amount, so its hits are counted and checked apart from the damage
    // sum.
    int hits = 0;
    void HitTire() override { ++hits; }
};

// One double serves for every kind of prop: the kind is read at the moment of the hit, so a test
// may set it after attaching the component.
class FakeProp final : public Component, public DamageableProp {
public:
    Kind kind = Kind::Explosive;
    float taken = 0;
    Kind PropKind() const override { return kind; }
    void ApplyDamage(float damage) override { taken += damage; }
};

// Only damage flagged as the player's is added up, so a sum of 10 also proves that the weapon
// passed that flag. Clearing listening makes the relay refuse hits, as when its brain is off.
class FakeRelay final : public Component, public NpcDamageRelay {
public:
    bool listening = true;
    float taken = 0;
    bool AcceptsHits() const override { return listening; }
    void ApplyDamage(float damage, const Vector3&, const Vector3&, Transform*, bool isPlayer, bool) override {
        if (isPlayer) taken += damage;
    }
};

class FakeBodyPart final : public Component, public BodyPartDamage {
public:
    float taken = 0;
    void ApplyDamage(float damage, const Vector3&, const Vector3&, Transform*, bool, bool) override { taken += damage; }
};

class FakePerson final : public Component, public PersonDamage {
public:
    float taken = 0;
    bool headshot = false;
    void ApplyDamage(float damage, const Vector3&, const Vector3&, Transform*, bool, bool, Rigidbody*, float) override {
        taken += damage;
    }
    // Besides answering, this remembers that a head was seen. The answer depends on the collider's
    // tag, which the weapon changes to "Flesh" on a hit, so it has to be asked before the
    // re-tagging.
    bool isHeadshot(Collider* hitCollider) override {
        if (hitCollider && hitCollider->CompareTag("Head")) headshot = true;
        return hitCollider && hitCollider->CompareTag("Head");
    }
};

/// What a bullet-time handler was asked.
struct BulletTimeRequest {
    int asked = 0;
    WeaponBehavior* weapon = nullptr;
    GameObject* bullet = nullptr;
    float damage = 0;
    // Both flags start at the opposite of what a player's bullet should send, so a record nobody
    // filled in cannot pass the checks.
    bool isPlayer = false, isExplosion = true;
};

// All tests here share one weapon built in SetUp, with a flat damage of 10, so a target's loss
// tells how many hits it took. A test adds its targets in front of the camera, taps, and then
// reads the target, the raised events, the effects and the hit sounds.
class WeaponHitTest : public WeaponRig {
protected:
    void SetUp() override {
        Audio& audio = engine.System<Audio>();
        for (const char* clip : {"Fire", "HeadShot", "BodyShot"})
            audio.AddClip(AudioClip::Generate(clip, 48000, 0.5, [](double) { return 0.1f; }));
        GameObject* sounds = GameObject::Create("Sounds");
        // The object stays inactive until both sources are assigned, so that the manager starts
        // with them in place.
        sounds->SetActive(false);
        SoundManager* manager = sounds->AddComponent<SoundManager>();
        manager->headShot = AddSource(*sounds, "HeadShot");
        manager->bodyShot = AddSource(*sounds, "BodyShot");
        sounds->SetActive(true);
        Build([](WeaponBehavior& w) {
            // Single fire makes one tap one shot. The range of 200 has to cover the farthest
            // target, which stands at 150.
            w.semiAuto = true;
            w.damage = 10;
            w.range = 200;
            w.useWeaponKick = false;  // no camera control here to bring the view back after each kick
        });
        Settle();
    }
    static AudioSource* AddSource(GameObject& object, const char* clip) {
        AudioSource* source = object.AddComponent<AudioSource>();
        // A source that started by itself would make Playing report a hit sound before anything
        // was struck.
        source->playOnAwake = false;
        source->SetClip(clip);
        return source;
    }
    bool Playing(SoundManager::FX fx) const {
        const AudioSource* source = SoundManager::Instance->EffectSource(fx);
        // An effect without a source counts as silent, so the null case is answered with false and
        // not dereferenced.
        return source && source->isPlaying();
    }
    void StopHitSounds() {
        for (auto fx : {SoundManager::FX::HeadShot, SoundManager::FX::BodyShot}) SoundManager::Instance->EffectSource(fx)->Stop();
    }
    /// A bullet-time handler that answers answer and records its arguments.
    void AnswerBulletTime(bool answer) {
        handler = ScopedConnection(
            WeaponBehavior::BulletTimeEffect,
            WeaponBehavior::BulletTimeEffect.Add([this, answer](ImpactEffects*, WeaponBehavior* w, const RaycastHit&,
                                                                GameObject* bullet, float damage, const Vector3&,
                                                                const Vector3&, Transform*, bool isPlayer,
                                                                bool isExplosion) {
                ++request.asked;
                request.weapon = w;
                request.bullet = bullet;
                request.damage = damage;
                request.isPlayer = isPlayer;
                request.isExplosion = isExplosion;
                return answer;
            }));
    }
    /// An animal as the targets' templates build it: hit points on the root, body and head colliders on layer 15.
    struct Animal {
        GameObject* root;
        QorvanAnimalDamage* damage;
        AnimalBehaviour* behaviour;
        GameObject* body;
        GameObject* head;
    };
    Animal MakeAnimal(float distance, bool withDamage = true) {
        // The braces set every pointer to null, so damage stays null for an animal made without
        // hit points. Such a test must not read it.
        Animal animal{};
        animal.root = GameObject::Create("Deer");
        animal.root->SetActive(false);
        animal.root->transform().SetPosition({0, 1.6f, distance});
        if (withDamage) {
            animal.damage = animal.root->AddComponent<QorvanAnimalDamage>();
            // Enough that many hits of 10 leave the animal alive and the remaining points
            // readable: one hit gives 990, eight give 920.
            animal.damage->hitPoints = 1000;
        }
        animal.behaviour = animal.root->AddComponent<AnimalBehaviour>();
        animal.body = GameObject::Create("Body", &animal.root->transform());
        animal.body->SetLayer(15);
        animal.body->AddComponent<BoxCollider>()->SetSize({1.5f, 1, 1});
        animal.head = GameObject::Create("Head", &animal.root->transform());
        animal.head->SetLayer(15);
        animal.head->SetTag("Head");
        // The head box starts at 2.75 above the root and the body box ends at 0.5, so a level shot
        // at the body cannot touch the head. A test has to aim for it.
        animal.head->transform().SetLocalPosition({0, 3, 0});
        animal.head->AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
        animal.root->SetActive(true);
        return animal;
    }
    /// Aims the camera at a point by turning the rig's camera (the weapon follows its holder).
    void AimAt(const Vector3& point) { cameraObject->transform().LookAt(point); }

    EventLog log;
    BulletTimeRequest request;
    // Declared after request, so it is destroyed first and the handler's target still exists when
    // the connection goes.
    ScopedConnection handler;
};

TEST_F(WeaponHitTest, EachLayerBranchDamagesStampsAndReportsAsItShould) {
    struct Case {
        const char* name;
        int layer;
        std::function<void(GameObject&)> attach;  // nullptr: no target at all (a shot into the sky)
        int missed;
        bool stamped;
        float taken;  // damage summed over every double on the target
    };
    auto prop = [](DamageableProp::Kind kind) {
        return [kind](GameObject& target) { target.AddComponent<FakeProp>()->kind = kind; };
    };
    // Miss, stamp and damage vary separately. An explosive on layer 0 takes its 10 and stamps the
    // hit but is still reported as a miss. The same explosive on layer 1 takes nothing and raises
    // no miss, and layers 15 and 30 without hit points stay silent altogether.
    const Case cases[] = {
        {"sky", 0, nullptr, 0, false, 0},
        {"scenery on layer 0", 0, [](GameObject&) {}, 1, false, 0},
        {"scenery on another layer", 7, [](GameObject&) {}, 1, false, 0},
        {"tyre on layer 0", 0, [](GameObject& t) { t.AddComponent<FakeTire>(); }, 0, true, 0},
        {"explosive on layer 0", 0, prop(DamageableProp::Kind::Explosive), 1, true, 10},
        {"mine on layer 0", 0, prop(DamageableProp::Kind::Mine), 1, true, 10},
        {"breakable on layer 1", 1, prop(DamageableProp::Kind::Breakable), 0, true, 10},
        {"explosive on layer 1", 1, prop(DamageableProp::Kind::Explosive), 0, false, 0},
        {"animal layer without hit points", 15, [](GameObject&) {}, 0, false, 0},
        {"person layer without hit points", 30, [](GameObject&) {}, 0, false, 0},
        {"body part on layer 23", 23, [](GameObject& t) { t.AddComponent<FakeBodyPart>(); }, 0, true, 10},
        {"armed person's relay on layer 13", 13, [](GameObject& t) { t.AddComponent<FakeRelay>(); }, 0, true, 10},
        {"relay whose brain is off", 23, [](GameObject& t) { t.AddComponent<FakeRelay>()->listening = false; }, 0,
         false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* target = nullptr;
        if (c.attach) {
            target = Target(c.name, c.layer, 20);
            c.attach(*target);
        }
        // Put back below zero for each case, so that any value from zero up means that this shot
        // stamped a hit.
        controller->lastHitTime = -1;
        // The log and the effects keep counting through the whole table, so each case is judged by
        // the difference its own shot makes.
        const int missedBefore = log.missed;
        const int impactsBefore = effects->CountOf(ImpactKind::Impact);
        // Lets the fire rate run out after the previous case, whose shot would otherwise still
        // hold this one back.
        Seconds(1);
        Tap();
        EXPECT_EQ(log.missed - missedBefore, c.missed);
        EXPECT_EQ(controller->lastHitTime >= 0, c.stamped);
        float taken = 0;
        if (target) {
            // The sum covers every type of double, so damage that reached a component the case did
            // not intend would show as well.
            for (auto* p : target->GetComponents<FakeProp>()) taken += p->taken;
            for (auto* p : target->GetComponents<FakeRelay>()) taken += p->taken;
            for (auto* p : target->GetComponents<FakeBodyPart>()) taken += p->taken;
            if (auto* tire = target->GetComponent<FakeTire>()) {
                EXPECT_EQ(tire->hits, 1);
            }
        }
        EXPECT_FLOAT_EQ(taken, c.taken);
        // Whatever is struck gets one impact, whether or not it can be damaged. Only the shot into
        // the sky leaves none.
        EXPECT_EQ(effects->CountOf(ImpactKind::Impact) - impactsBefore, c.attach ? 1 : 0);
        if (target) Destroy(target);
        // Gives the destroyed target a frame to go, since the next one stands in the same line of
        // fire.
        Frames(1);
    }
}

TEST_F(WeaponHitTest, OnLayerZeroTheFirstPropKindPresentTakesTheHit) {
    GameObject* target = Target("FruitOnABarrel", 0, 20);
    auto* explosive = target->AddComponent<FakeProp>();
    auto* fruit = target->AddComponent<FakeProp>();
    // The fruit is attached second and still takes the hit, so the weapon's order of kinds decides
    // and not the order of the components.
    fruit->kind = DamageableProp::Kind::FallingFruit;
    Tap();
    EXPECT_FLOAT_EQ(fruit->taken, 10);
    EXPECT_FLOAT_EQ(explosive->taken, 0);
    EXPECT_EQ(log.missed, 1);
}

TEST_F(WeaponHitTest, AnAnimalHitTakesTheDamageAndPlaysHeadOrBodyOnce) {
    Animal deer = MakeAnimal(20);
    Tap();
    EXPECT_FLOAT_EQ(deer.damage->hitPoints, 990);
    EXPECT_TRUE(Playing(SoundManager::FX::BodyShot));
    EXPECT_FALSE(Playing(SoundManager::FX::HeadShot));
    EXPECT_FALSE(deer.damage->hitHeadShot);
    EXPECT_EQ(deer.body->tag(), "Flesh");
    EXPECT_GE(controller->lastHitTime, 0);
    EXPECT_EQ(log.missed, 0);

    // The body sound may still be playing, and Playing could not tell it from one started by the
    // next shot.
    StopHitSounds();
    AimAt(deer.head->transform().position());
    Seconds(1);
    Tap();
    EXPECT_FLOAT_EQ(deer.damage->hitPoints, 980) << "the weapon applies no head multiplier";
    EXPECT_TRUE(Playing(SoundManager::FX::HeadShot));
    EXPECT_TRUE(deer.damage->hitHeadShot);
    EXPECT_EQ(deer.head->tag(), "Flesh");
    // Re-tagged, the same collider now sounds like a body hit.
    StopHitSounds();
    Seconds(1);
    Tap();
    EXPECT_TRUE(Playing(SoundManager::FX::BodyShot));
    EXPECT_FALSE(Playing(SoundManager::FX::HeadShot));
}

TEST_F(WeaponHitTest, APersonOnLayerThirtyIsDamagedThroughItsParents) {
    GameObject* person = GameObject::Create("Person");
    // The hit points sit on the root while the collider sits on the child, so the weapon has to
    // search upwards from what it struck.
    auto* hitPoints = person->AddComponent<FakePerson>();
    GameObject* head = GameObject::Create("Head", &person->transform());
    head->SetLayer(30);
    head->SetTag("Head");
    // A world position, since the root stays at the origin: the head itself stands in the line of
    // fire, with no body to get in the way.
    head->transform().SetPosition({0, 1.6f, 20});
    head->AddComponent<BoxCollider>();
    Tap();
    EXPECT_FLOAT_EQ(hitPoints->taken, 10);
    EXPECT_TRUE(hitPoints->headshot);
    EXPECT_TRUE(Playing(SoundManager::FX::HeadShot));
    EXPECT_EQ(head->tag(), "Flesh");
    EXPECT_EQ(log.missed, 0);
}

TEST_F(WeaponHitTest, APersonIsOfferedBulletTimeWhileAliveAndOtherwiseTakesTheHit) {
    GameObject* person = GameObject::Create("Criminal");
    person->SetActive(false);
    auto* hitPoints = person->AddComponent<QorvanCharacterDamage>();
    hitPoints->hitPoints = 25;
    auto* behaviour = person->AddComponent<CharacterBehaviour>();
    GameObject* body = GameObject::Create("Body", &person->transform());
    body->SetLayer(30);
    body->transform().SetPosition({0, 1.6f, 20});
    body->AddComponent<BoxCollider>();
    person->SetActive(true);
    GameObject* bullet = GameObject::Create("Bullet");
    bullet->SetActive(false);
    weapon->bulletSlowMotion = &bullet->transform();

    AnswerBulletTime(true);
    Tap();
    EXPECT_EQ(request.asked, 1);
    EXPECT_FLOAT_EQ(hitPoints->hitPoints, 25);  // the bullet will deliver it
    EXPECT_EQ(body->tag(), "Untagged");

    weapon->isBulletTime = false;
    AnswerBulletTime(false);
    Seconds(1);
    Tap();
    EXPECT_EQ(request.asked, 2);
    EXPECT_FLOAT_EQ(hitPoints->hitPoints, 15);
    EXPECT_FALSE(hitPoints->hitHeadShot);
    EXPECT_EQ(body->tag(), "Flesh");

    behaviour->isDead = true;  // a dead person is no bullet-time target
    Seconds(1);
    Tap();
    EXPECT_EQ(request.asked, 2);
    EXPECT_EQ(log.missed, 0);
}

TEST_F(WeaponHitTest, ALethalRequestAcceptedOnAnAnimalLeavesTheHitToTheBullet) {
    Animal deer = MakeAnimal(20);
    GameObject* bullet = GameObject::Create("Bullet");
    bullet->SetActive(false);
    // The weapon is given the transform, while the request must carry the object it belongs to.
    weapon->bulletSlowMotion = &bullet->transform();
    AnswerBulletTime(true);
    Tap();
    EXPECT_EQ(request.asked, 1);
    EXPECT_EQ(request.weapon, weapon);
    EXPECT_EQ(request.bullet, bullet);
    EXPECT_FLOAT_EQ(request.damage, 10);
    EXPECT_TRUE(request.isPlayer);
    EXPECT_FALSE(request.isExplosion);
    EXPECT_TRUE(weapon->isBulletTime);
    // Once the request is accepted the weapon leaves everything to the bullet: hit points stay at
    // 1000, the tag is unchanged, no hit is stamped and no sound plays.
    EXPECT_FLOAT_EQ(deer.damage->hitPoints, 1000);
    EXPECT_EQ(deer.body->tag(), "Untagged");
    EXPECT_LT(controller->lastHitTime, 0);
    EXPECT_FALSE(Playing(SoundManager::FX::BodyShot));
}

TEST_F(WeaponHitTest, ARefusedRequestDamagesAtOnce) {
    Animal deer = MakeAnimal(20);
    AnswerBulletTime(false);
    Tap();
    EXPECT_EQ(request.asked, 1);
    EXPECT_FALSE(weapon->isBulletTime);
    EXPECT_FLOAT_EQ(deer.damage->hitPoints, 990);
}

TEST_F(WeaponHitTest, AnExplodedAnimalIsNotOfferedAndThePreviousAnswerDecides) {
    for (const bool previous : {false, true}) {
        SCOPED_TRACE(previous ? "previous answer true" : "previous answer false");
        Animal deer = MakeAnimal(20);
        deer.behaviour->isExploded = true;
        // The handler would accept if it were asked. The round that starts with false must
        // therefore lose 10 points, which shows that it was passed over.
        AnswerBulletTime(true);
        request = {};
        // This flag holds the last answer and is not cleared when no request is made. Left true,
        // it makes the weapon skip the damage and the animal keeps 1000; left false, the animal
        // drops to 990.
        weapon->isBulletTime = previous;
        Seconds(1);
        Tap();
        EXPECT_EQ(request.asked, 0);
        EXPECT_FLOAT_EQ(deer.damage->hitPoints, previous ? 1000 : 990);
        Destroy(deer.root);
        Frames(1);
    }
}

TEST_F(WeaponHitTest, AnimalWithoutHitPointsIsNeitherDamagedNorAMiss) {
    Animal deer = MakeAnimal(20, false);
    AnswerBulletTime(false);
    Tap();
    // The request goes out before anyone looks for hit points. After the refusal there is nothing
    // to damage, and the shot ends without a miss or a new tag.
    EXPECT_EQ(request.asked, 1);
    EXPECT_EQ(log.missed, 0);
    EXPECT_EQ(deer.body->tag(), "Untagged");
}

TEST_F(WeaponHitTest, BodyPartsOfferBulletTimeOnLayerThirteenOnly) {
    struct Case {
        int layer;
        bool handler;
        bool previous;  // isBulletTime before the shot
        int asked;
        float partTaken;
    };
    // Layer and previous answer decide together. On layer 23 the handler stays unasked, so the
    // part is damaged when the flag was false and spared when it was true.
    const Case cases[] = {
        {13, true, false, 1, 0},    // accepted: the bullet delivers it
        {13, false, true, 0, 0},    // no handler: a true answer left from before ends the branch
        {13, false, false, 0, 10},
        {23, true, false, 0, 10},   // never offered
        {23, false, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "layer " << c.layer << (c.handler ? " with" : " without") << " handler");
        GameObject* target = Target("Soldier", c.layer, 20);
        // Relay and body part share one object, so a single shot shows both steps: the relay takes
        // 10 in every row, the part only where the table says so.
        auto* relay = target->AddComponent<FakeRelay>();
        auto* part = target->AddComponent<FakeBodyPart>();
        if (c.handler) AnswerBulletTime(true);
        else handler.Reset();
        request = {};
        weapon->isBulletTime = c.previous;
        Seconds(1);
        Tap();
        EXPECT_EQ(request.asked, c.asked);
        EXPECT_FLOAT_EQ(part->taken, c.partTaken);
        EXPECT_FLOAT_EQ(relay->taken, 10) << "the kit's relays take the hit first, whatever bullet time says";
        // The tag follows the body part alone: the relay's 10 does not turn the target to "Flesh".
        EXPECT_EQ(target->tag(), c.partTaken > 0 ? "Flesh" : "Untagged");
        EXPECT_EQ(log.missed, 0);
        Destroy(target);
        Frames(1);
    }
}

TEST_F(WeaponHitTest, AShotHeldBackForBulletTimeLeavesNoBulletMarkToHangWhereTheAnimalFell) {
    // The held-back hit leaves the body untagged: it must still get no mark, which would stay in
    // the air once the animal falls.
    Animal deer = MakeAnimal(20);
    GameObject* bullet = GameObject::Create("Bullet");
    bullet->SetActive(false);
    weapon->bulletSlowMotion = &bullet->transform();
    AnswerBulletTime(true);
    Tap();
    ASSERT_TRUE(weapon->isBulletTime);
    EXPECT_EQ(deer.body->tag(), "Untagged");
    EXPECT_EQ(effects->CountOf(ImpactKind::BulletMark), 0);
}

TEST_F(WeaponHitTest, APelletShotShowsAtMostThreeFleshImpactsButEveryPelletDamages) {
    weapon->projectileCount = 8;
    Animal deer = MakeAnimal(20);
    Tap();
    EXPECT_EQ(log.fired, 1);
    EXPECT_EQ(weapon->bulletsLeft, 29) << "a pellet shot costs one bullet";
    EXPECT_FLOAT_EQ(deer.damage->hitPoints, 1000 - 8 * 10);
    EXPECT_EQ(weapon->hitCount, 8);
    // Eight pellets strike and each leaves a tracer, but the flesh impacts stop at three.
    EXPECT_EQ(effects->CountOf(ImpactKind::Impact), 3);
    EXPECT_EQ(effects->CountOf(ImpactKind::Tracer), 8);
    EXPECT_EQ(effects->CountOf(ImpactKind::BulletMark), 0);
    // The next shot counts afresh.
    Seconds(1);
    Tap();
    // The effects add up over both shots, so 3 + 3 = 6. A limit carried over from the first shot
    // would leave the count at 3.
    EXPECT_EQ(effects->CountOf(ImpactKind::Impact), 6);
}

TEST_F(WeaponHitTest, AShotOnWaterPassesToWhatLiesBelowWithoutASecondImpact) {
    GameObject* water = Target("Water", 18, 10, {4, 4, 0.1f});
    water->SetTag("Water");
    // Straight behind the water, so only a ray that goes on past the surface can reach it.
    GameObject* rock = Target("Rock", 1, 20);
    auto* breakable = rock->AddComponent<FakeProp>();
    breakable->kind = DamageableProp::Kind::Breakable;
    Tap();
    EXPECT_FLOAT_EQ(breakable->taken, 10);
    // Two things are struck but one impact appears, so the second ray damages without showing an
    // effect of its own.
    EXPECT_EQ(effects->CountOf(ImpactKind::Impact), 1);
    ASSERT_FALSE(effects->effects.empty());
    EXPECT_EQ(log.missed, 1) << "the surface itself is no target";
}

TEST_F(WeaponHitTest, TheShotLandsWhereTheScopeRestedAndTheRecoilFollows) {
    weapon->useWeaponKick = true;
    // The distance makes a small kick count: a rise of 0.01 in the view direction is 1.5 at 150,
    // while the body reaches only 0.5 above its middle.
    Animal deer = MakeAnimal(150);
    Tap();
    // A full hit means that the ray was cast before the kick moved the camera. In the other order
    // this first shot would already go high.
    EXPECT_FLOAT_EQ(deer.damage->hitPoints, 990);
    EXPECT_GT(cameraObject->transform().forward().y, 0.01f) << "the view was kicked up";
    // Nothing brings the view back in this rig: the next shot goes over the animal.
    Seconds(1);
    Tap();
    EXPECT_FLOAT_EQ(deer.damage->hitPoints, 990);
}

TEST_F(WeaponHitTest, AStruckBodyUnderGravityIsPushedAlongTheShot) {
    GameObject* crate = Target("Crate", 0, 20, {1, 1, 1});
    Rigidbody* body = crate->AddComponent<Rigidbody>();
    Physics::SetGravity({0, 0, 0});  // the body would fall otherwise; its gravity flag still counts
    Tap();
    // The push is read only after physics has had frames in which to turn it into velocity.
    Frames(2);
    EXPECT_GT(body->velocity().z, 0);
}

} // namespace
