// The death camera's shake and the time-scale reset: the shake lasts its duration on game time and
// puts the camera back where it stood; a second enabling after it ran out does nothing.
#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"
#include "Weapons/Shake.h"
#include "Weapons/TimeScaleHandler.h"

#include <gtest/gtest.h>

namespace {

using namespace Platform;

constexpr double frameStep = 1.0 / 60.0;

class CameraEffectsTest : public ::testing::Test {
protected:
    Engine engine;
    GameObject* camera = GameObject::Create("DeathCamera");

    void TearDown() override { Time::SetTimeScale(1); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine.RunFrame(frameStep);
    }
};

TEST_F(CameraEffectsTest, TheShakeLastsItsDurationOnGameTimeThenPutsTheCameraBack) {
    camera->transform().SetLocalPosition({1, 2, 3});
    camera->SetActive(false);
    auto* shake = camera->AddComponent<Shake>();
    shake->shakeDuration = 1;
    shake->decreaseFactor = 2;
    camera->SetActive(true);
    Time::SetTimeScale(0.5f);

    Frames(10);
    EXPECT_NE(camera->transform().localPosition(), Vector3(1, 2, 3));
    const Vector3 offset = camera->transform().localPosition() - Vector3(1, 2, 3);
    EXPECT_LE(glm::length(offset), shake->shakeAmount + 1e-4f);

    Frames(60);  // 1 s of game time at half speed, used up twice as fast: done after 60 frames
    EXPECT_EQ(shake->shakeDuration, 0);
    EXPECT_EQ(camera->transform().localPosition(), Vector3(1, 2, 3));

    camera->SetActive(false);
    camera->SetActive(true);
    Frames(5);
    EXPECT_EQ(camera->transform().localPosition(), Vector3(1, 2, 3)) << "nothing left to shake";
}

TEST_F(CameraEffectsTest, TheTimeScaleHandlerResetsTheScaleAndLogsItEveryFrame) {
    Log::Clear();
    Time::SetTimeScale(0.08f);
    camera->AddComponent<TimeScaleHandler>();
    Frames(3);
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_EQ(Log::CountContaining("Time = 1"), 3u);
}

} // namespace
