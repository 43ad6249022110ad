// The outline effect in the real window: an outlined object gets a thin edge in its outline's
// colour, faint green at rest and red while the scope's centre rests on it, hidden by what stands
// in front; an object without an outline gets none.
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Transform.h"
#include "Platform/Physics/BoxCollider.h"
#include "Platform/Render/Camera.h"
#include "Platform/Render/MeshFilter.h"
#include "Platform/Render/MeshRenderer.h"
#include "Platform/Render/Outline.h"
#include "Weapons/ChangeCrossHair.h"
#include "Window/WindowFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace Platform;

/// A grey world seen by the scope camera at the origin, with the crosshair's aim aid on it.
class OutlineWindowTest : public WindowTesting::WindowFixture {
protected:
    struct Tally {
        int red = 0, green = 0;
    };
    Camera* camera = nullptr;

    void MakeScope() {
        GameObject* scope = GameObject::Create("ScopeCamera");
        camera = scope->AddComponent<Camera>();
        camera->clearFlags = CameraClearFlags::SolidColor;
        camera->backgroundColor = {0.45f, 0.45f, 0.45f, 1};
        scope->AddComponent<ChangeCrossHair>();
    }
    /// A grey box 2 m across on the animals' layer, under a root that carries the outline when asked.
    static GameObject* Animal(const std::string& name, const Vector3& position, bool outlined) {
        GameObject* root = GameObject::Create(name);
        if (outlined) root->AddComponent<Outline>();
        GameObject* body = Box(name + "Body", position, 15, {2, 2, 2});
        body->transform().SetParent(&root->transform());
        return root;
    }
    static GameObject* Box(const std::string& name, const Vector3& position, int layer, const Vector3& size) {
        GameObject* box = GameObject::Create(name);
        box->transform().SetPosition(position);
        box->transform().SetLocalScale(size);
        box->SetLayer(layer);
        box->AddComponent<BoxCollider>();
        box->AddComponent<MeshFilter>()->mesh = "Cube";
        box->AddComponent<MeshRenderer>()->material.color = {0.6f, 0.6f, 0.6f, 1};
        return box;
    }
    void AimAt(const Vector3& point) {
        camera->transform().LookAt(point);
        Frame();
        Frame();
    }
    struct Picture {
        std::vector<std::uint8_t> pixels;
        int width = 0, height = 0;
        /// The pixel where the point shows (rows of the capture run from the top).
        const std::uint8_t* At(int x, int y) const { return &pixels[(static_cast<std::size_t>(y) * width + x) * 4]; }
    };
    Picture NextFrame() {
        Picture picture;
        renderer->CaptureNextFrame();
        Frame();
        EXPECT_TRUE(renderer->TakeCapture(picture.pixels, picture.width, picture.height));
        return picture;
    }
    /// Where the point shows on screen, in the capture's pixels.
    void ScreenOf(const Vector3& point, const Picture& picture, int& x, int& y) const {
        const Vector3 screen = camera->WorldToScreenPoint(point);
        x = static_cast<int>(std::lround(screen.x));
        y = picture.height - static_cast<int>(std::lround(screen.y));
    }
    static bool Red(const std::uint8_t* p) { return p[0] > p[1] + 60 && p[0] > p[2] + 60; }
    static bool Green(const std::uint8_t* p) { return p[1] > p[0] + 40 && p[1] > p[2] + 40; }
    /// Strongly red and strongly green pixels of the next frame within 50 pixels of where the point shows.
    Tally ColoursAround(const Vector3& point) {
        const Picture picture = NextFrame();
        if (picture.pixels.empty()) return {-1, -1};
        int cx = 0, cy = 0;
        ScreenOf(point, picture, cx, cy);
        Tally tally;
        for (int y = std::max(0, cy - 50); y < std::min(picture.height, cy + 50); ++y)
            for (int x = std::max(0, cx - 50); x < std::min(picture.width, cx + 50); ++x) {
                tally.red += Red(picture.At(x, y));
                tally.green += Green(picture.At(x, y));
            }
        return tally;
    }
    /// Whether the pixel where the point shows in the next frame is strongly red.
    bool RedAt(const Vector3& point) {
        const Picture picture = NextFrame();
        if (picture.pixels.empty()) return false;
        int x = 0, y = 0;
        ScreenOf(point, picture, x, y);
        return Red(picture.At(x, y));
    }
};

TEST_F(OutlineWindowTest, TheEdgeTurnsFromGreenToRedWhileTheScopesCentreRestsOnTheAnimal) {
    if (ranElsewhere) return;
    MakeScope();
    const Vector3 deer{0, 0, 20};
    Animal("Deer", deer, true);
    Box("Rock", {-8, 0, 20}, 0, {1, 1, 1});

    AimAt({5, 0, 20});  // the deer in view, left of the centre
    const Tally resting = ColoursAround(deer);
    AimAt(deer);
    const Tally aimed = ColoursAround(deer);
    const bool filledIn = RedAt(deer);
    AimAt({-8, 0, 20});  // onto the rock: the deer's edge turns back
    const Tally left = ColoursAround(deer);

    EXPECT_GT(resting.green, 150) << "a faint green edge at rest";
    EXPECT_EQ(resting.red, 0);
    EXPECT_GT(aimed.red, 150) << "red while aimed at";
    EXPECT_LT(aimed.green, resting.green / 10);
    // An edge 2 pixels wide round a box some 60 pixels across, not the box filled in.
    EXPECT_LT(aimed.red, 1500);
    EXPECT_FALSE(filledIn);
    EXPECT_GT(left.green, 150);
    EXPECT_EQ(left.red, 0);
}

TEST_F(OutlineWindowTest, WhatStandsInFrontHidesTheEdgeAndAnObjectWithoutAnOutlineHasNone) {
    if (ranElsewhere) return;
    MakeScope();
    const Vector3 hidden{-4, 0, 20}, plain{4, 0, 20};
    Animal("Deer", hidden, true);
    Box("Wall", {-2, 0, 10}, 0, {2, 2, 0.5f});  // half way along the line of sight: covers the deer wholly
    Animal("Cow", plain, false);
    AimAt({0, 0, 20});

    const Tally behindTheWall = ColoursAround(hidden);
    const Tally withoutOutline = ColoursAround(plain);
    EXPECT_EQ(behindTheWall.green, 0);
    EXPECT_EQ(withoutOutline.green, 0);
}

} // namespace
