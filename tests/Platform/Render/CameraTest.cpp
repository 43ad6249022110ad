// The camera's projection between world, screen and viewport, and which camera is the main one.
#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Screen.h"
#include "Platform/Core/Transform.h"
#include "Platform/Render/Camera.h"

#include <gtest/gtest.h>

namespace {

using namespace Platform;

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class CameraTest : public ::testing::Test {
protected:
    Engine engine;
    GameObject* object = GameObject::Create("Camera");
    Camera* camera = object->AddComponent<Camera>();

    void SetUp() override {
        Screen::SetSize(1280, 720);
        object->SetTag("MainCamera");
        object->transform().SetPosition({1, 2, 3});
        object->transform().SetEulerAngles({0, 90, 0});  // looking along +X
    }
};

TEST_F(CameraTest, APointStraightAheadIsAtTheCentreOfTheScreen) {
    ExpectNear(camera->WorldToScreenPoint({11, 2, 3}), {640, 360, 10});
    const Ray ray = camera->ScreenPointToRay({640, 360, 0});
    ExpectNear(ray.direction, {1, 0, 0});
    ExpectNear(ray.origin, {1.3f, 2, 3});  // on the near plane
}

TEST_F(CameraTest, TheTopEdgeIsHalfTheFieldOfViewUp) {
    camera->fieldOfView = 90;  // the top edge is 45 degrees up: as far up as ahead
    ExpectNear(camera->WorldToViewportPoint({6, 7, 3}), {0.5f, 1, 5});
    // The right edge is wider by the aspect ratio (16:9).
    ExpectNear(camera->ViewportToWorldPoint({1, 0.5f, 9}), {10, 2, 3 - 16});
}

TEST_F(CameraTest, ScreenAndWorldPointsRoundTrip) {
    const Vector3 screenPoints[] = {{0, 0, 1}, {1280, 720, 50}, {200, 650, 7.5f}};
    for (const Vector3& point : screenPoints) {
        ExpectNear(camera->WorldToScreenPoint(camera->ScreenToWorldPoint(point)), point, 0.05f);
        const Ray ray = camera->ScreenPointToRay(point);
        const Vector3 along = camera->WorldToScreenPoint(ray.GetPoint(20));
        EXPECT_NEAR(along.x, point.x, 0.05f);
        EXPECT_NEAR(along.y, point.y, 0.05f);
    }
    EXPECT_LT(camera->WorldToScreenPoint({-5, 2, 3}).z, 0);  // behind
}

TEST_F(CameraTest, TheMainCameraIsTheFirstEnabledOneTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), camera);
    camera->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    GameObject* other = GameObject::Create("Other");
    auto* second = other->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), nullptr);  // not tagged
    other->SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), second);
    other->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

} // namespace
