// The window in process: events pushed into its queue become the interface's pointers and the
// touch-controls kit's inputs; the renderer's figures show instancing and culling. Without a display
// each test runs itself again under a virtual one (xvfb-run, software rendering), and skips when
// there is none to be had.
#include <gtest/gtest.h>

#include <SDL.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Transform.h"
#include "Platform/Input/TouchControls.h"
#include "Platform/Render/Camera.h"
#include "Platform/Render/Mesh.h"
#include "Platform/Render/MeshFilter.h"
#include "Platform/Render/MeshLibrary.h"
#include "Platform/Render/MeshRenderer.h"
#include "Platform/Render/RenderSettings.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Pointer.h"
#include "Platform/UI/RectTransform.h"
#include "Platform/Window/FrameRenderer.h"
#include "Platform/Window/Window.h"
#include "Window/WindowFixture.h"

namespace {

using namespace Platform;

/// Counts the clicks that reach its object.
class ClickCounter final : public Component, public PointerClickHandler {
public:
    int clicks = 0;
    void OnPointerClick(PointerEventData&) override { ++clicks; }
};

class WindowInputTest : public WindowTesting::WindowFixture {
protected:
    /// A 200 x 100 button-like element at the bottom-left corner of the screen.
    ClickCounter* Corner() {
        auto* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        auto* element = GameObject::Create("Corner", &canvas->transform());
        auto* rect = element->AddComponent<RectTransform>();
        rect->anchorMin = rect->anchorMax = rect->pivot = {0, 0};
        rect->sizeDelta = {200, 100};
        element->AddComponent<Image>();
        return element->AddComponent<ClickCounter>();
    }
};

TEST_F(WindowInputTest, ClicksLandWhereTheScreenShowsThem) {
    if (ranElsewhere) return;
    ClickCounter* corner = Corner();
    Frame();
    // The desktop counts y down from the top: the bottom-left corner is at y near 720.
    Push(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 50, 700));
    Frame();
    Push(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 50, 700));
    Frame();
    EXPECT_EQ(corner->clicks, 1);
    // The top-left corner is another place altogether.
    Push(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 50, 20));
    Push(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 50, 20));
    Frame();
    EXPECT_EQ(corner->clicks, 1);
}

TEST_F(WindowInputTest, KeysHoldTheKitsButtons) {
    if (ranElsewhere) return;
    const std::pair<SDL_Keycode, const char*> keys[] = {{SDLK_SPACE, "Fire"}, {SDLK_r, "Reload"}, {SDLK_ESCAPE, "Back"}};
    for (const auto& [key, button] : keys) {
        Push(Key(SDL_KEYDOWN, key));
        Frame();
        EXPECT_TRUE(TouchControls::GetButtonDown(button)) << button;
        Frame();
        EXPECT_TRUE(TouchControls::GetButton(button)) << button;
        Push(Key(SDL_KEYUP, key));
        Frame();
        EXPECT_TRUE(TouchControls::GetButtonUp(button)) << button;
        EXPECT_FALSE(TouchControls::GetButton(button)) << button;
    }
    // The gamepad's right trigger holds Fire past half way and lets go near the bottom.
    auto trigger = [](Sint16 value) {
        SDL_Event event{};
        event.caxis.type = SDL_CONTROLLERAXISMOTION;
        event.caxis.axis = SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
        event.caxis.value = value;
        return event;
    };
    Push(trigger(30000));
    Frame();
    EXPECT_TRUE(TouchControls::GetButton("Fire"));
    EXPECT_NEAR(TouchControls::GetAxis("Xbox R Trigger"), 30000.0f / 32767, 1e-4);
    Push(trigger(14000));  // between the marks: still held
    Frame();
    EXPECT_TRUE(TouchControls::GetButton("Fire"));
    Push(trigger(0));
    Frame();
    EXPECT_FALSE(TouchControls::GetButton("Fire"));

    Push(Key(SDL_KEYDOWN, SDLK_F1));
    Frame();
    EXPECT_TRUE(renderer->helpShown());
    Push(Key(SDL_KEYUP, SDLK_F1));
    Push(Key(SDL_KEYDOWN, SDLK_F1));
    Frame();
    EXPECT_FALSE(renderer->helpShown());
}

TEST_F(WindowInputTest, DragsOnEmptyScreenAndTheRightButtonLook) {
    if (ranElsewhere) return;
    Corner();
    Frame();
    // Right button held anywhere: the movement of the frame, y up.
    Push(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 640, 360));
    Push(Motion(655, 356, 15, -4, SDL_BUTTON_RMASK));
    Push(Motion(660, 356, 5, 0, SDL_BUTTON_RMASK));
    Frame();
    EXPECT_FLOAT_EQ(TouchControls::GetAxis("Mouse X"), 20);
    EXPECT_FLOAT_EQ(TouchControls::GetAxis("Mouse Y"), 4);
    Frame();
    EXPECT_FLOAT_EQ(TouchControls::GetAxis("Mouse X"), 0);
    Push(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 660, 356));
    // Left button: a drag that starts on empty screen looks, one that starts on an element does not.
    Push(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 640, 360));
    Push(Motion(630, 360, -10, 0, SDL_BUTTON_LMASK));
    Push(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 630, 360));
    Push(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 50, 700));
    Push(Motion(80, 700, 30, 0, SDL_BUTTON_LMASK));
    Push(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 80, 700));
    Frame();
    EXPECT_FLOAT_EQ(TouchControls::GetAxis("Mouse X"), -10);
    // The wheel publishes its steps.
    SDL_Event wheel{};
    wheel.wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 2;
    wheel.wheel.preciseY = 2;
    Push(wheel);
    Frame();
    EXPECT_FLOAT_EQ(TouchControls::GetAxis("Mouse Scroll Wheel"), 2);
}

TEST_F(WindowInputTest, MeshesSharingAMeshAndMaterialDrawInOneCall) {
    if (ranElsewhere) return;
    RenderSettings::Current().skybox = "";  // no sky: the figures are the meshes' alone
    auto* camera = GameObject::Create("Camera");
    camera->AddComponent<Camera>()->clearFlags = CameraClearFlags::SolidColor;
    auto place = [](const char* mesh, Vector3 position, Color color) {
        auto* object = GameObject::Create(mesh);
        object->AddComponent<MeshFilter>()->mesh = mesh;
        object->AddComponent<MeshRenderer>()->material.color = color;
        object->transform().SetPosition(position);
    };
    for (int i = 0; i < 50; ++i)  // a row of cubes in view, each its own colour
        place("Cube", {static_cast<float>(i % 10) - 5, static_cast<float>(i / 10) - 2, 20}, {0.02f * i, 0.5f, 0.5f, 1});
    place("Sphere", {0, 0, 10}, {1, 1, 1, 1});
    place("Cube", {0, 0, -10}, {1, 0, 0, 1});   // behind the camera
    place("Cube", {0, 0, 5000}, {1, 0, 0, 1});  // beyond the far plane
    Frame();
    const RenderStats& stats = renderer->stats();
    EXPECT_EQ(stats.cameras, 1);
    EXPECT_EQ(stats.drawCalls, 2);
    const auto sphere = static_cast<std::int64_t>(MeshLibrary::Current().Find("Sphere")->TriangleCount());
    EXPECT_EQ(stats.triangles, 50 * 12 + sphere);
}

} // namespace
