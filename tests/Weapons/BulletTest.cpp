// The bullet-time bullet: its flight a D/11 of the way over 4.25 s of game time, the strike on an
// animal's head (parts retired to layer 0, every collider off), the follow camera letting go near
// the target, the strike delivered once, and a bullet destroyed mid-flight striking only what it
// touched; and the bullet-time template as the rifles carry it: its clip shows the trail and the
// parts, dashes the bullet to the hit point, and the follow camera and the blood outlive the strike.
#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Instantiator.h"
#include "Platform/Core/SceneLoader.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"
#include "Platform/Physics/CapsuleCollider.h"
#include "Platform/Physics/SphereCollider.h"
#include "Platform/Render/Camera.h"
#include "Targets/QorvanAnimalDamage.h"
#include "Weapons/Bullet.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace Platform;

// The tests' times in seconds are turned into a whole number of these frames, so an event can land
// up to a frame late. The checks keep clear of the exact moments.
constexpr double frameStep = 1.0 / 60.0;

/// An animal 110 units down +Z from the bullet: a body capsule on layer 15 with a head capsule
/// tagged "Head" under it, and a leg collider besides.
class BulletTest : public ::testing::Test {
protected:
    Engine engine;
    GameObject* deer = GameObject::Create("Deer");
    GameObject* bodyPart = nullptr;
    GameObject* headPart = nullptr;
    GameObject* leg = nullptr;
    QorvanAnimalDamage* damage = nullptr;
    GameObject* bulletObject = GameObject::Create("Bullet");
    GameObject* mesh = nullptr;
    GameObject* hud = GameObject::Create("Hud");
    Bullet* bullet = nullptr;

    void SetUp() override {
        deer->transform().SetPosition({0, 0, 110});
        damage = deer->AddComponent<QorvanAnimalDamage>();
        damage->hitPoints = 100;
        bodyPart = Part("Body", deer, {0, 1, 0}, "Untagged");
        headPart = Part("Head", bodyPart, {0, 0.5f, 1}, "Head");
        leg = GameObject::Create("Leg");
        leg->transform().SetParent(&deer->transform(), false);
        leg->AddComponent<SphereCollider>();

        bulletObject->SetActive(false);
        mesh = GameObject::Create("Mesh");
        mesh->transform().SetParent(&bulletObject->transform(), false);
        // Hidden at first, so that seeing it active later proves the flight switched it on.
        mesh->SetActive(false);
        bullet = bulletObject->AddComponent<Bullet>();
        bullet->bulletMesh = mesh;
        bullet->HudCanvas = hud;
    }
    void TearDown() override { Time::SetTimeScale(1); }

    // Positions are local to the parent: the body ends up at (0, 1, 110) and the head at (0, 1.5,
    // 111). That is where the 111 in the flight's expected end comes from.
    static GameObject* Part(const char* name, GameObject* parent, const Vector3& at, const char* tag) {
        GameObject* part = GameObject::Create(name);
        part->transform().SetParent(&parent->transform(), false);
        part->transform().SetLocalPosition(at);
        part->SetTag(tag);
        part->SetLayer(15);
        part->AddComponent<CapsuleCollider>();
        return part;
    }
    // A hit filled in by hand, with no ray cast: the point lies 0.3 in front of the part's centre
    // on the bullet's side, and the normal faces back along the flight.
    RaycastHit HitOn(GameObject* part) const {
        RaycastHit hit;
        hit.collider = part->GetComponent<Collider>();
        hit.point = part->transform().position() - Vector3{0, 0, 0.3f};
        hit.normal = {0, 0, -1};
        return hit;
    }
    // The bullet is activated before it gets its attributes. The default damage of 150 is more
    // than the animal's 100, so a strike leaves 0; pass less to be able to count strikes.
    void Fly(GameObject* part, float damageAmount = 150) {
        bulletObject->SetActive(true);
        bullet->SetAttributes(nullptr, HitOn(part), damageAmount, {0, 0, 1}, {0, 1.6f, 0}, nullptr, true, false);
    }
    void Run(double seconds) {
        // Rounded rather than cut off, so that a quotient a hair below a whole number does not
        // lose a frame: 0.25 s is 15 frames.
        for (int i = 0, n = static_cast<int>(std::lround(seconds / frameStep)); i < n; ++i) engine.RunFrame(frameStep);
    }
};

TEST_F(BulletTest, TheFlightEndsAnEleventhOfTheWayAlongAfterItsTimeThenStrikes) {
    EXPECT_NEAR(Bullet::FlightEnd({0, 0, 0}, {0, 0, 110}).z, 10, 1e-4f);
    Fly(headPart);
    Run(0.25);
    EXPECT_TRUE(mesh->activeSelf()) << "the bullet shows 0.2 s after it is let go";
    EXPECT_FALSE(hud->activeSelf());
    Time::SetTimeScale(0.5f);  // the flight is on game time: 4.25 s of it take 8.5 s now
    // 7.7 s at half speed are 3.85 s of game time, 4.10 with the first quarter second, so the
    // flight is still short of 4.25. The next half second brings it to 4.35.
    Run(7.7);
    EXPECT_FALSE(bullet->isTargetHit);
    EXPECT_GT(damage->hitPoints, 0);
    Run(0.5);
    EXPECT_TRUE(bullet->isTargetHit);
    // The flight aims at the part's position and not at the hit point, so the distance is 111 and
    // not 110.7.
    const Vector3 end = Bullet::FlightEnd({0, 0, 0}, headPart->transform().position());
    EXPECT_NEAR(glm::length(bulletObject->transform().position() - end), 0, 0.01f);
    EXPECT_NEAR(end.z, 111.0f / 11, 0.01f);
    EXPECT_FALSE(bulletObject->activeSelf());
    EXPECT_EQ(damage->hitPoints, 0);
}

TEST_F(BulletTest, AHeadStrikeRetiresTheHeadAndBodyAndSwitchesOffEveryColliderOfTheAnimal) {
    Fly(headPart);
    // Called directly, so the strike is tested without waiting for a flight.
    bullet->TargetHit(headPart->GetComponent<Collider>());
    EXPECT_TRUE(damage->hitHeadShot);
    EXPECT_EQ(bullet->head.Get(), headPart);
    EXPECT_EQ(bullet->body.Get(), bodyPart);
    for (GameObject* part : {headPart, bodyPart}) {
        EXPECT_EQ(part->layer(), 0) << part->name();
        EXPECT_FALSE(part->GetComponent<CapsuleCollider>()->enabled()) << part->name();
    }
    // The leg is neither the part that was hit nor its parent, and its collider is a sphere.
    // Switching off just the capsules, or just the head and body, would miss it.
    EXPECT_FALSE(leg->GetComponent<Collider>()->enabled());
    EXPECT_EQ(damage->hitPoints, 0);
}

// The body is the head's parent here, so the search has to go down to a child tagged "Head", where
// a head strike goes up to the body.
TEST_F(BulletTest, ABodyStrikeFindsTheHeadBelowTheBody) {
    Fly(bodyPart);
    bullet->TargetHit(bodyPart->GetComponent<Collider>());
    EXPECT_FALSE(damage->hitHeadShot);
    EXPECT_EQ(bullet->head.Get(), headPart);
    EXPECT_EQ(bullet->body.Get(), bodyPart);
}

TEST_F(BulletTest, TheStrikeIsDeliveredOnceWhenTheDashAndTheFlightBothEnd) {
    int strikes = 0;
    bullet->OnBulletCollision_Event.Add([&] { ++strikes; });
    // 30 makes a second strike visible, as it would leave 40. With the default damage one strike
    // and two would both leave 0.
    Fly(headPart, 30);
    bullet->TravelTowardsEnemy();  // after 2.5 s, to the hit point in 1 s
    // The dash ends at 2.5 + 1 = 3.5 s, before the flight's own end at 4.25 s. The further second
    // reaches 4.6 s and so passes that second end.
    Run(3.6);
    EXPECT_EQ(strikes, 1);
    EXPECT_EQ(damage->hitPoints, 70);
    Run(1);  // the flight's own end comes later and delivers nothing more
    EXPECT_EQ(strikes, 1);
    EXPECT_EQ(damage->hitPoints, 70);
}

TEST_F(BulletTest, TheFollowCameraLetsGoWithinItsStopDistance) {
    GameObject* follow = GameObject::Create("FollowCamera");
    follow->transform().SetParent(&bulletObject->transform(), false);
    bullet->cam = follow->AddComponent<Camera>();
    bullet->camStopDistance = 101.5f;  // the head is 101.5 away after 9.5 of the 10 units
    Fly(headPart);
    Run(3.5);
    EXPECT_FALSE(bullet->isCamSeparated);
    // Up to 4.15 s, still before the flight ends at 4.25 s, so it is the distance that frees the
    // camera and not the strike.
    Run(0.65);
    ASSERT_TRUE(bullet->isCamSeparated);
    EXPECT_EQ(follow->transform().parent(), nullptr);
    const Vector3 fromBullet = follow->transform().position() - bulletObject->transform().position();
    EXPECT_NEAR(fromBullet.z, 10, 0.5f) << "10 units on from where the bullet was when it let go";
}

TEST_F(BulletTest, ABulletDestroyedMidFlightStrikesOnlyWhatItTouched) {
    for (bool touched : {false, true}) {
        SCOPED_TRACE(touched);
        // Called by hand because both passes share one test, so the second also begins at normal
        // speed.
        TearDown();
        GameObject* other = GameObject::Create("Bullet2");
        other->SetActive(false);
        auto* second = other->AddComponent<Bullet>();
        other->SetActive(true);
        second->SetAttributes(nullptr, HitOn(bodyPart), 40, {0, 0, 1}, {0, 1.6f, 0}, nullptr, true, false);
        // Setting the target stands for having touched the animal; it is the only difference
        // between the two passes.
        if (touched) second->target = bodyPart->GetComponent<Collider>();
        const float before = damage->hitPoints;
        // One second is well before the flight's end, so damage can come only from the
        // destruction.
        Run(1);
        Destroy(other);
        // Destruction takes effect as the frame is run, so the result can be checked only after
        // it.
        engine.RunFrame(frameStep);
        EXPECT_EQ(damage->hitPoints, touched ? before - 40 : before);
    }
}

TEST(BulletTemplateTest, TheClipDashesTheBulletHomeWhileItsCameraWatchesAndTheBloodStaysAtTheWound) {
    Engine engine(Engine::Options{.assetRoot = SNIPER_SOURCE_DIR "/assets"});
    // Templates stay loaded between tests, so they are dropped here to have this one read again
    // from the assets.
    SceneLoader::ClearTemplates();
    std::string error;
    GameObject* original = SceneLoader::LoadTemplate("prefabs/weapons/BulletTime.json", error);
    ASSERT_TRUE(original) << error;
    // A copy is flown and not the template, so the checks below also cover the references between
    // the copied parts.
    GameObject* bulletObject = Instantiate(*original);
    auto* bullet = bulletObject->GetComponent<Bullet>();
    // The rest of the test follows these pointers, so it stops here if the template lacks one of
    // them.
    ASSERT_TRUE(bullet && bullet->cam && bullet->bulletMesh && bullet->bulletTailObject && bullet->BloodParticles &&
                bullet->middlePart_Particle && bullet->endPart_Particle);
    EXPECT_GT(bullet->camStopDistance, 3) << "the camera must let go before the finale and the strike";
    EXPECT_GT(bullet->cam->depth, 1) << "over the player's cameras";

    GameObject* deer = GameObject::Create("Deer");
    deer->AddComponent<QorvanAnimalDamage>()->hitPoints = 100;
    GameObject* body = GameObject::Create("Body", &deer->transform());
    body->transform().SetPosition({0, 1, 110});
    body->SetLayer(15);
    body->AddComponent<CapsuleCollider>();
    RaycastHit hit;
    hit.collider = body->GetComponent<Collider>();
    hit.point = {0, 1, 109.6f};
    hit.normal = {0, 0, -1};

    bulletObject->transform().SetPosition({0, 1, 0});
    bulletObject->SetActive(true);
    bullet->SetAttributes(nullptr, hit, 150, {0, 0, 1}, {0, 1.6f, 0}, nullptr, true, false);
    auto run = [&](double seconds) {
        for (int i = 0, n = static_cast<int>(std::lround(seconds / frameStep)); i < n; ++i) engine.RunFrame(frameStep);
    };
    run(0.25);
    EXPECT_TRUE(bullet->bulletMesh->activeSelf());
    EXPECT_TRUE(bullet->bulletTailObject->activeSelf());
    EXPECT_FALSE(bullet->middlePart_Particle->activeSelf());
    // The clip's time is now 1 s and after the next run 2 s, which brackets the moments when the
    // middle and the end parts appear.
    run(0.75);
    EXPECT_TRUE(bullet->middlePart_Particle->activeSelf());
    EXPECT_FALSE(bullet->endPart_Particle->activeSelf());
    run(1.0);
    EXPECT_TRUE(bullet->endPart_Particle->activeSelf());
    // The drift by itself goes no further than 110 / 11 = 10, so anything beyond 11 would mean
    // that the dash had already begun.
    EXPECT_LT(bulletObject->transform().position().z, 11) << "still drifting";
    EXPECT_FALSE(bullet->isCamSeparated);

    // Reaches 3.6 s in all, past the dash's end at 3.5 s and short of the drift's at 4.25 s. A
    // target hit by now was hit by the dash.
    run(1.6);  // the dash: from 2.5 s, 1 s to the hit point
    ASSERT_TRUE(bullet->isTargetHit);
    EXPECT_NEAR(glm::length(bulletObject->transform().position() - hit.point), 0, 0.5f)
        << "the dash, not the drift, brought the bullet in";
    EXPECT_EQ(deer->GetComponent<QorvanAnimalDamage>()->hitPoints, 0);
    EXPECT_FALSE(bulletObject->activeSelf());

    Transform& camera = bullet->cam->transform();
    EXPECT_TRUE(bullet->isCamSeparated);
    EXPECT_EQ(camera.parent(), nullptr);
    EXPECT_TRUE(bullet->cam->gameObject().activeInHierarchy()) << "it films the strike";
    // A dot product above 0.999 means the camera looks within about 2.6 degrees of the hit point.
    EXPECT_GT(glm::dot(camera.forward(), glm::normalize(hit.point - camera.position())), 0.999f);

    GameObject& blood = *bullet->BloodParticles;
    EXPECT_TRUE(blood.activeInHierarchy());
    // The bullet's object is inactive after the strike and would take its children with it, so the
    // blood must have left it to stay visible.
    EXPECT_FALSE(blood.transform().IsChildOf(bulletObject->transform()));
    EXPECT_NEAR(glm::length(blood.transform().position() - hit.point), 0, 1e-4f);
}

} // namespace
