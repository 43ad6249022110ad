#pragma once
// The gameplay screens as the game ships them: the test scene that places the HUD, objective,
// pause, end-screen and death-view templates, loaded with the shipped assets, with helpers to
// press their elements and to run real time.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>

#include "Ads/Services/AdsUtility.h"
#include "Menus/Session/SessionManager.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Scene.h"
#include "Platform/Core/SceneManager.h"
#include "Platform/Core/Time.h"
#include "Platform/Services/DriverHooks.h"
#include "Platform/UI/InterfaceInput.h"
#include "Platform/UI/RectTransform.h"
#include "Platform/UI/Text.h"
#include "Support/TempFolder.h"

namespace ScreensTesting {

inline Platform::Engine::Options OptionsFor(const TestSupport::TempFolder& data) {
    Platform::Engine::Options options;
    options.assetRoot = std::string(SNIPER_SOURCE_DIR) + "/assets";
    options.dataDir = data.root.string();
    return options;
}

inline void ResetProcessState() {
    AdsUtility::ResetState();
    Platform::Time::SetTimeScale(1);
    Platform::Log::Clear();
}

class ScreensFixture : public ::testing::Test {
protected:
    TestSupport::TempFolder data;
    Platform::Engine engine{(ResetProcessState(), OptionsFor(data))};

    static constexpr double frame = 1.0 / 60.0;

    /// The scene the test starts in.
    virtual const char* SceneName() const { return "ScreensTest"; }

    void SetUp() override {
        SessionManager::SetInitialValues();
        SessionManager::isFirstLaunch = false;
        ASSERT_TRUE(Platform::SceneManager::LoadScene(SceneName()));
        Frames(1);
    }

    /// The object at that path of the scene, active or not.
    static Platform::GameObject* Object(std::string_view path) {
        Platform::GameObject* object = nullptr;
        for (Platform::Scene* scene : Platform::SceneManager::LiveScenes())
            if (!object) object = scene->FindByPath(path, true);
        EXPECT_NE(object, nullptr) << path;
        return object;
    }
    template <class T>
    static T* Get(std::string_view path) {
        Platform::GameObject* object = Object(path);
        T* component = object ? object->GetComponent<T>() : nullptr;
        EXPECT_NE(component, nullptr) << path;
        return component;
    }
    static std::string TextAt(std::string_view path) {
        auto* text = Get<Platform::Text>(path);
        return text ? text->text : "<no text>";
    }
    static void Show(std::string_view path, bool active = true) {
        if (Platform::GameObject* object = Object(path)) object->SetActive(active);
    }

    // ---- the pointer, at the centre of an element ----
    static Platform::Vector2 CentreOf(std::string_view path) {
        auto* rect = Get<Platform::RectTransform>(path);
        return rect ? rect->ScreenRect().Center() : Platform::Vector2{-1, -1};
    }
    static void Down(std::string_view path) { Platform::InterfaceInput::Current().PointerDown(CentreOf(path)); }
    static void Up(std::string_view path) { Platform::InterfaceInput::Current().PointerUp(CentreOf(path)); }
    static void Tap(std::string_view path) {
        Down(path);
        Up(path);
    }

    // ---- time ----
    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine.RunFrame(frame);
    }
    /// Runs frames for that much real time.
    void Run(double seconds) { Frames(static_cast<int>(std::lround(seconds / frame))); }

    static int Requests(const char* kind, int placement) {
        return Platform::DriverHooks::Current().AdRequestCount(kind, std::to_string(placement));
    }
};

} // namespace ScreensTesting
