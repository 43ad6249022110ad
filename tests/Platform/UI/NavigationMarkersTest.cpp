// On-screen navigation markers: over a destination in view, held at the screen's edge for one off
// screen or behind, the distance from the player, and hidden without a destination or a camera.
#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Screen.h"
#include "Platform/Core/Transform.h"
#include "Platform/Render/Camera.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/NavigationMarkers.h"
#include "Platform/UI/RectTransform.h"
#include "Platform/UI/Text.h"

#include <gtest/gtest.h>

namespace {

using namespace Platform;

class NavigationMarkersTest : public ::testing::Test {
protected:
    Engine engine;
    GameObject* cameraObject = GameObject::Create("Camera");
    Camera* camera = cameraObject->AddComponent<Camera>();
    GameObject* canvas = GameObject::Create("MarkerSystem");
    NavigationMarkers* markers = nullptr;
    GameObject* marker = nullptr;
    Text* label = nullptr;
    GameObject* spawner = GameObject::Create("Spawner");

    NavigationMarkersTest() {
        Screen::SetSize(1280, 720);
        auto* scale = canvas->AddComponent<Canvas>();
        scale->uiScaleMode = Canvas::ScaleMode::ConstantPixelSize;
        markers = canvas->AddComponent<NavigationMarkers>();
        markers->camera = camera;
        markers->player = &cameraObject->transform();
        markers->targetTag = "CarGunSpawner";
        marker = GameObject::Create("Marker", &canvas->transform());
        marker->AddComponent<RectTransform>();
        label = GameObject::Create("Distance", &marker->transform())->AddComponent<Text>();
        spawner->SetTag("CarGunSpawner");
        spawner->transform().SetPosition({0, 0, 120});
    }
    Vector2 MarkerAt() const { return marker->GetComponent<RectTransform>()->anchoredPosition; }
};

TEST_F(NavigationMarkersTest, TheMarkerSitsOverTheDestinationOrAtTheEdgeAndReadsTheDistance) {
    engine.RunFrame(1.0 / 60);
    EXPECT_TRUE(marker->activeSelf());
    EXPECT_NEAR(MarkerAt().x, 640, 0.5);
    EXPECT_NEAR(MarkerAt().y, 360, 0.5);
    EXPECT_EQ(label->text, "120 m");

    spawner->transform().SetPosition({500, 0, 10});  // far off to the right
    engine.RunFrame(1.0 / 60);
    EXPECT_NEAR(MarkerAt().x, 1280 - markers->edgeMargin, 0.5);

    spawner->transform().SetPosition({-30, 0, -100});  // behind, to the left
    engine.RunFrame(1.0 / 60);
    EXPECT_NEAR(MarkerAt().x, markers->edgeMargin, 0.5) << "behind on the left shows at the left edge";
    EXPECT_GE(MarkerAt().y, markers->edgeMargin);
    EXPECT_LE(MarkerAt().y, 720 - markers->edgeMargin);
}

TEST_F(NavigationMarkersTest, NoDestinationOrNoCameraHidesTheMarker) {
    spawner->SetActive(false);
    engine.RunFrame(1.0 / 60);
    EXPECT_FALSE(marker->activeSelf());
    spawner->SetActive(true);
    markers->camera = nullptr;
    engine.RunFrame(1.0 / 60);
    EXPECT_FALSE(marker->activeSelf());
    markers->camera = camera;
    engine.RunFrame(1.0 / 60);
    EXPECT_TRUE(marker->activeSelf());
}

} // namespace
