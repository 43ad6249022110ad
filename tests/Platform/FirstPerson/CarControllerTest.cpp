// The kit's drivable car: throttle, braking and reversing, rolling to a stop, steering that needs
// speed, keeping to the ground, and its wheels turning with the distance driven.
#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Transform.h"
#include "Platform/Core/VirtualInput.h"
#include "Platform/FirstPerson/CarController.h"
#include "Platform/Physics/BoxCollider.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace Platform;

constexpr double frame = 1.0 / 60;

class CarControllerTest : public ::testing::Test {
protected:
    Engine engine;
    GameObject* ground = GameObject::Create("Ground");
    GameObject* carObject = GameObject::Create("Car");
    Transform* wheel = &GameObject::Create("Wheel", &carObject->transform())->transform();
    CarController* car = carObject->AddComponent<CarController>();

    CarControllerTest() {
        // A flat road with a 0.4 m step up from z = 100 on, and a 2 m wall across it from z = 200.
        auto* flat = ground->AddComponent<BoxCollider>();
        flat->SetSize({400, 1, 400});
        ground->transform().SetPosition({0, -0.5f, 0});
        GameObject* step = GameObject::Create("Step");
        step->AddComponent<BoxCollider>()->SetSize({400, 1, 100});
        step->transform().SetPosition({0, -0.1f, 150});
        GameObject* wall = GameObject::Create("Wall");
        wall->AddComponent<BoxCollider>()->SetSize({400, 2, 10});
        wall->transform().SetPosition({0, 1, 205});
        carObject->transform().SetPosition({0, 3, 0});
        car->wheels.emplace_back(wheel);
        car->wheelRadius = 0.5f;
        car->groundOffset = 0.2f;
    }
    void Hold(std::string_view button, double seconds) {
        engine.input.SetButton(button, true);
        Run(seconds);
        engine.input.SetButton(button, false);
    }
    void Run(double seconds) {
        for (int frames = static_cast<int>(std::lround(seconds / frame)); frames > 0; --frames) engine.RunFrame(frame);
    }
};

TEST_F(CarControllerTest, ThrottleBrakeAndReverseThenItRollsToAStop) {
    Run(frame);
    EXPECT_NEAR(carObject->transform().position().y, 0.2f, 1e-3) << "it sits on the ground";
    Hold(CarController::accelerateButton, 1);
    EXPECT_NEAR(car->speed, 8, 0.2);
    Hold(CarController::accelerateButton, 5);
    EXPECT_EQ(car->speed, car->maxSpeed);
    Hold(CarController::brakeButton, 0.5);
    EXPECT_NEAR(car->speed, 12, 0.3);
    Hold(CarController::brakeButton, 2);
    EXPECT_EQ(car->speed, -car->maxReverseSpeed) << "from standing the brake backs it up";
    Run(5);
    EXPECT_EQ(car->speed, 0) << "without input it rolls to a stop";
    EXPECT_NEAR(carObject->transform().position().x, 0, 1e-3) << "no steer, no turn";
}

TEST_F(CarControllerTest, SteeringTurnsOnlyAMovingCarAndTheWheelsTurnWithTheDistance) {
    Hold(CarController::steerRightButton, 1);
    EXPECT_NEAR(carObject->transform().eulerAngles().y, 0, 1e-3);
    engine.input.SetButton(CarController::accelerateButton, true);
    Hold(CarController::steerRightButton, 1);
    engine.input.SetButton(CarController::accelerateButton, false);
    const float yaw = carObject->transform().eulerAngles().y;
    EXPECT_GT(yaw, 5);
    EXPECT_LT(yaw, 90);
    EXPECT_GT(carObject->transform().position().x, 0) << "right is +x";
    // 2 π r metres turn a wheel once round: its rotation matches the distance driven.
    const float turns = car->odometer / (2 * 3.14159265f * car->wheelRadius);
    const float expected = std::fmod(turns * 360.0f, 360.0f);
    Vector3 axis = wheel->localRotation() * Vector3{0, 0, 1};
    const float pitch = std::atan2(-axis.y, axis.z) * 180.0f / 3.14159265f;
    EXPECT_NEAR(std::fmod(pitch + 360.0f, 360.0f), expected, 0.5f);
}

TEST_F(CarControllerTest, ItStepsOntoAKerbButStopsAgainstAWall) {
    Hold(CarController::accelerateButton, 7);
    ASSERT_GT(carObject->transform().position().z, 101);
    EXPECT_NEAR(carObject->transform().position().y, 0.6f, 1e-3);
    Hold(CarController::accelerateButton, 8);
    EXPECT_LT(carObject->transform().position().z, 200) << "the wall stops it";
    EXPECT_GT(carObject->transform().position().z, 199);
    EXPECT_NEAR(carObject->transform().position().y, 0.6f, 1e-3);
    EXPECT_EQ(car->speed, 0);
}

} // namespace
